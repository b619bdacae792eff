/*
 * Runs the preview and the loggers as child processes on two temporary folders and turns what they
 * leave behind into values a test can compare. A test fills the folders, starts a program, then
 * passes the report through tsvLinesOf to namesWithStatus, or the login script through
 * loggedNames. The functions share no state beyond the folders, so a snapshot meant to prove them
 * unchanged has to be taken before the run and again after it.
 */
#include "preview/tests/preview_rig.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace raken::preview::tests {

namespace {

// Shared by both runners, so preview and logger see the same drive E: and the same time zone
// whatever the host's zone is.
std::vector<std::string> environmentOf(const TempFolder& disc, const std::vector<std::string>& extra) {
    std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

}  // namespace

ProgramResult runPreview(const TempFolder& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment, int user) {
    // A deadline only bounds how long a preview that waits (on a FIFO, the
    // terminal) takes to fail.
    return raken::tests::runProgram({.program = raken::tests::binFolder() + "/raken-preview",
                                     .workingFolder = work.path(),
                                     .environment = environmentOf(disc, extraEnvironment),
                                     .input = "",
                                     .arguments = std::move(arguments),
                                     .user = user},
                                    std::chrono::seconds(60));
}

ProgramResult runLogger(Logger logger, const TempFolder& disc, const TempFolder& work, const std::string& drive,
                        const std::string& subdir, int user, std::vector<std::string> extraEnvironment) {
    // The two loggers differ in where the LIB name is asked: second for the catalog logger, last
    // for the other. For E and GAMES the first gets E, LIB, GAMES, keyword, sysop, the second E,
    // GAMES, keyword, sysop, LIB.
    const std::string answers = logger == Logger::catalog ? drive + "\r\nLIB\r\n" + subdir + "\r\nkeyword\r\nsysop\r\n"
                                                          : drive + "\r\n" + subdir + "\r\nkeyword\r\nsysop\r\nLIB\r\n";
    return raken::tests::runProgram(
        {.program = raken::tests::binFolder() + (logger == Logger::catalog ? "/raken10" : "/raken25"),
         .workingFolder = work.path(),
         .environment = environmentOf(disc, extraEnvironment),
         .input = answers,
         .arguments = {},
         .user = user},
        std::chrono::seconds(60));
}

// A text already wider than the width comes back whole, never cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string catalogLine(const std::string& name, const std::string& description) {
    // A.ZIP is filled to 14, the size field brings it to 21 and the filling to 23, so the date
    // starts in column 24. A name longer than 16 characters pushes the date and description to the
    // right.
    return padded(padded(name, 14) + "   1234", 23) + "01-02-95  " + description + "\r\n";
}

// Root passes the permission checks a test wants to see refuse, so only then is another user
// needed.
int unprivilegedUser() { return geteuid() == 0 ? 65534 : -1; }

void openToEveryone(const TempFolder& folder) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
}

std::string writeHoldingInterpreter(const TempFolder& work, const TempFolder& notes) {
    // The rename follows the finished write, so a test waiting for "preview" never reads half a
    // number. exec puts sleep in the shell's own process, so a signal sent there ends the wait and
    // leaves no child behind.
    work.write("HOLD.COM", "#!/bin/sh\necho $PPID >'" + notes.at("preview.new") + "' && mv '" + notes.at("preview.new") +
                               "' '" + notes.at("preview") + "'\nexec sleep 600\n");
    // Throws when the mode cannot be set.
    std::filesystem::permissions(work.at("HOLD.COM"), std::filesystem::perms::owner_all |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::group_exec |
                                                          std::filesystem::perms::others_read |
                                                          std::filesystem::perms::others_exec);
    return "COMSPEC=C:\\HOLD.COM";
}

std::vector<std::string> loggedNames(const std::string& loginScript) {
    std::vector<std::string> names;
    const std::string start = "LOGIN LIB\\";
    std::size_t at = 0;
    while (at < loginScript.size()) {
        std::size_t end = loginScript.find("\r\n", at);
        if (end == std::string::npos) end = loginScript.size();
        const std::string line = loginScript.substr(at, end - at);
        if (line.starts_with(start)) names.push_back(line.substr(start.size()));
        // May step past the end after a last line without CR LF; the loop's condition then stops
        // before another substr.
        at = end + 2;
    }
    return names;
}

std::vector<TsvLine> tsvLinesOf(const std::string& output) {
    std::vector<TsvLine> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
            fields.push_back(line.substr(at, tab - at));
        }
        // The text after the last tab is kept even when empty, so a line with three tabs always
        // gives four fields and a blank line gives one, which makes it BAD.
        fields.push_back(line.substr(at));
        if (fields.size() != 4) {
            lines.push_back({"BAD", "", "", line});
            continue;
        }
        lines.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return lines;
}

std::vector<std::string> namesWithStatus(const std::vector<TsvLine>& lines, const std::string& status) {
    std::vector<std::string> names;
    for (const TsvLine& line : lines) {
        if (line.status == status) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> folderListing(const TempFolder& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        // Looks at the link itself, so a link is listed by its target's name and not as the file
        // it leads to.
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string line = fs::relative(entry.path(), folder.path()).string() + " mode " +
                           std::to_string(static_cast<unsigned>(status.permissions())) + " ";
        if (fs::is_symlink(status)) {
            line += "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_directory(status)) {
            line += "folder";
        } else if (fs::is_regular_file(status)) {
            line += "file " + folder.read(fs::relative(entry.path(), folder.path()).string());
        } else {
            // A FIFO or socket is noted without being opened, since reading a FIFO could wait
            // forever.
            line += "other";
        }
        listing.push_back(std::move(line));
    }
    // Directory iteration has no fixed order; sorting lets two listings be compared directly.
    std::sort(listing.begin(), listing.end());
    return listing;
}

std::map<std::string, std::string> filesBelow(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        // This check follows links, so a link to a file is held with the target's bytes, while
        // folders and dangling links are left out. folderListing tells a link from a copy.
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), folder.path()).string();
        files[relative] = folder.read(relative);
    }
    return files;
}

}  // namespace raken::preview::tests
