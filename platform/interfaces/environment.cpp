// The environment block of a run and the system version it reports. The block
// is the host environment in order; the start adds what a child needs to see
// the same drives and the same command interpreter.

#include "platform/interfaces/environment.h"

#include <charconv>

namespace platform {
namespace {

bool isEntryOf(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

// Sets name to value unless the block holds it with a value; an entry of that
// name with an empty value is the default not yet set, and is filled in place.
void setDefault(EnvironmentBlock& block, std::string_view name, std::string_view value) {
    std::string entry = std::string(name) + "=" + std::string(value);
    for (std::string& existing : block.entries) {
        if (!isEntryOf(existing, name)) continue;
        if (existing.size() == name.size() + 1) existing = entry;
        return;
    }
    block.entries.push_back(std::move(entry));
}

// Digits only, the whole text; nullopt otherwise.
std::optional<int> numberOf(std::string_view digits) {
    int value = 0;
    if (digits.empty()) return std::nullopt;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-' ||
        digits.front() == '+') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::string_view> findEntry(const EnvironmentBlock& block, std::string_view name) {
    for (const std::string& entry : block.entries) {
        if (isEntryOf(entry, name)) {
            return std::string_view(entry).substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

EnvironmentBlock buildEnvironmentBlock(const char* const* envp, std::string_view startDirectory,
                                       std::string_view systemDirectory) {
    EnvironmentBlock block;
    bool hasComspec = false;
    for (const char* const* entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        if (text.substr(0, 8) == "COMSPEC=") {
            // An empty COMSPEC removes the entry, as SET COMSPEC= does on DOS.
            hasComspec = true;
            if (text.size() == 8) continue;
        }
        block.entries.emplace_back(text);
    }
    if (!hasComspec) block.entries.emplace_back("COMSPEC=Z:\\COMMAND.COM");
    setDefault(block, "RAKEN_DRIVE_C", startDirectory);
    setDefault(block, "RAKEN_DRIVE_Z", systemDirectory);
    return block;
}

// "major.minor" with the minor in hundredths ("2.05" is 2.05, "3.3" is 3.30,
// "5" is 5.00). A value that is no such version is taken as unset, 5.00, so
// that a mistyped entry does not make the programs refuse to start.
DosVersion systemVersion(const EnvironmentBlock& block) {
    const DosVersion standard{5, 0};
    std::optional<std::string_view> value = findEntry(block, "RAKEN_DOS_VERSION");
    if (!value) return standard;
    std::size_t point = value->find('.');
    std::optional<int> major = numberOf(value->substr(0, point));
    if (!major || *major > 255 || value->substr(0, point).size() > 3) return standard;
    if (point == std::string_view::npos) return {*major, 0};
    std::string_view minorText = value->substr(point + 1);
    std::optional<int> minor = numberOf(minorText);
    if (!minor || minorText.size() > 2) return standard;
    return {*major, minorText.size() == 1 ? *minor * 10 : *minor};
}

}  // namespace platform
