/*
 * Makes a uniquely named folder with mkdtemp, resolves relative names below it and removes the
 * whole tree in the destructor. An empty path_ stands for no folder: the destructor then does
 * nothing, and at() throws, which also stops reading, writing, making folders and asking whether a
 * file exists, since these all go through at().
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace raken::tests {

namespace {

std::string madeBelow(const std::string& parent) {
    std::string pattern = parent + "/raken-test-XXXXXX";
    // mkdtemp puts the final name over the six X in place, so it needs a writable copy that ends
    // in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return buffer.data();
}

}  // namespace

TempFolder::TempFolder(Made made) {
    if (made == Made::no) return;
    const char* base = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset and gives /tmp.
    path_ = madeBelow(base && *base ? base : "/tmp");
}

TempFolder::TempFolder(const std::string& parent) : path_(madeBelow(parent)) {}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::at(const std::string& relative) const {
    if (path_.empty()) throw std::logic_error("no temporary folder was made");
    return path_ + "/" + relative;
}

void TempFolder::write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = at(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempFolder::makeFolder(const std::string& relative) const { std::filesystem::create_directories(at(relative)); }

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(at(relative), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + at(relative));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempFolder::exists(const std::string& relative) const { return std::filesystem::exists(at(relative)); }

}  // namespace raken::tests
