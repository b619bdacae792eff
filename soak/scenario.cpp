// Making the input of one soak run: host names of every kind DOS has to see
// (ordinary, small letters, long names that need aliases, no extension, one-
// and two-letter extensions, folders, names DOS forbids), a catalog with
// matching and other lines, long lines, tabs, bytes 0 and 26, lines ended by
// LF alone and code page 437 bytes, and answers typed with blanks and quotes.

#include "soak/scenario.h"

#include "platform/disk/host_folders.h"
#include "soak/text_model.h"

#include <algorithm>
#include <set>

namespace raken::soak {
namespace {

constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view nameBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Printable ASCII without the double quote and the comma, which the answer
// parser gives a meaning.
constexpr std::string_view answerBytes =
    " !#$%&'()*+-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Each letter in capitals or small letters at random.
std::string anyCase(RandomSource& random, std::string text) {
    for (char& c : text) {
        if (chance(random, 0.5)) c = lowered(std::string(1, c))[0];
    }
    return text;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string codePageBytes(RandomSource& random, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(between(random, 0x80, 0xFE));
    return bytes;
}

struct DiscEntry {
    std::string hostName;
    bool isFolder = false;
};

DiscEntry discEntry(RandomSource& random) {
    auto base = [&](int shortest, int longest) {
        return charactersFrom(random, nameBytes, between(random, shortest, longest));
    };
    switch (below(random, 10)) {
    case 0:
    case 1:
    case 2:  // ordinary, mostly ZIP files
        return {base(1, 8) + (chance(random, 0.7) ? ".ZIP" : "." + charactersFrom(random, capitals, 3))};
    case 3:  // small letters
        return {lowered(base(1, 8) + (chance(random, 0.7) ? ".ZIP" : ".TXT"))};
    case 4:  // long names, seen under aliases
        return {charactersFrom(random, letters, between(random, 9, 24)) +
                pick(random, std::vector<std::string>{".zip", ".ZIP", ".txt", ""})};
    case 5:  // no extension
        return {anyCase(random, base(1, 8))};
    case 6:  // one- or two-letter extensions
        return {base(1, 8) + "." + charactersFrom(random, capitals, between(random, 1, 2))};
    case 7:  // folders
        return {base(1, 8), true};
    case 8:  // names DOS forbids or cannot hold: aliases again
        return {pick(random, std::vector<std::string>{"my game.zip", "a.b.zip", "x+y.zip", "Caf\xc3\xa9.zip",
                                                      "semi;colon.zip", "...zip", "[box].zip", "two  blanks"})};
    default:  // the same in other cases
        return {anyCase(random, base(1, 8) + ".zip")};
    }
}

std::string description(RandomSource& random, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        switch (below(random, 12)) {
        case 0: text += codePageBytes(random, 1 + below(random, 3)); break;
        case 1: text += '\t'; break;
        case 2: text += ' '; break;
        default: text += charactersFrom(random, letters, 1 + below(random, 6)); break;
        }
    }
    text.resize(length);
    return text;
}

// One catalog line naming name: the usual layout (name, date from column 24,
// short text from column 34), the name alone, a tab after the name, or a line
// far past column 79.
std::string catalogLineFor(RandomSource& random, const std::string& name) {
    switch (below(random, 10)) {
    case 0: return name;
    case 1: return name + "\t" + description(random, 20);
    case 2: return padded(name, 23) + "01-02-95  " + description(random, between(random, 80, 300));
    case 3: return name + " " + description(random, between(random, 0, 30));
    default: return padded(name, 23) + "01-02-95  " + description(random, between(random, 0, 60));
    }
}

// A line that describes nothing on the disc.
std::string fillerLine(RandomSource& random) {
    switch (below(random, 6)) {
    case 0: return "PELLAM DISC - " + charactersFrom(random, capitals, 6);
    case 1: return "";
    case 2: return "   " + description(random, 30);
    case 3: return padded(charactersFrom(random, capitals, 6) + ".ZIP", 23) + "01-02-95  not on the disc";
    case 4: return std::string(between(random, 1, 40), '-');
    default: return codePageBytes(random, 20);
    }
}

std::string lineEnd(RandomSource& random) {
    std::size_t roll = below(random, 100);
    if (roll < 80) return "\r\n";
    if (roll < 86) return "\n";  // LF alone joins the next line
    if (roll < 92) return "\r";
    if (roll < 96) return "\n\r\n";
    return "\r\r\n";
}

// A name of the listing as a catalog names it: the DOS name, for the ZIP
// logger mostly in the exact case it needs.
std::string catalogNameOf(RandomSource& random, Program program, const platform::DosDirectoryEntry& entry) {
    std::string name = entry.base + (entry.extension.empty() ? "" : "." + entry.extension);
    if (program == Program::zipLogger) return chance(random, 0.85) ? name : lowered(name);
    return chance(random, 0.4) ? anyCase(random, name) : name;
}

std::string catalogBytesFor(RandomSource& random, Program program, Variant variant,
                            const std::vector<platform::DosDirectoryEntry>& entries) {
    std::vector<std::string> lines;
    for (const platform::DosDirectoryEntry& entry : entries) {
        if (chance(random, 0.7)) lines.push_back(catalogLineFor(random, catalogNameOf(random, program, entry)));
        if (chance(random, 0.05)) lines.push_back(catalogLineFor(random, catalogNameOf(random, program, entry)));
    }
    if (chance(random, 0.4)) std::shuffle(lines.begin(), lines.end(), random.engine);
    int fillers = between(random, 0, 6);
    if (variant == Variant::oversizedCatalog) fillers = between(random, 801, 860);
    for (int i = 0; i < fillers; ++i)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(below(random, lines.size() + 1)), fillerLine(random));

    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (chance(random, 0.03)) line.insert(below(random, line.size() + 1), 1, '\0');
        bytes += line;
        if (i + 1 < lines.size() || chance(random, 0.8)) bytes += lineEnd(random);
    }
    if (chance(random, 0.05)) bytes.insert(below(random, bytes.size() + 1), "\x1a" + fillerLine(random) + "\r\n");
    return bytes;
}

// An answer as typed: blanks around it that the parser cuts, sometimes in
// quotes that keep a comma; code page 437 bytes only where the input is bytes.
TypedAnswer answerOf(RandomSource& random, bool onTerminal, int longest) {
    std::string core = charactersFrom(random, answerBytes, below(random, static_cast<std::size_t>(longest) + 1));
    if (!onTerminal && chance(random, 0.2)) core += codePageBytes(random, 3);
    while (!core.empty() && core.front() == ' ') core.erase(0, 1);
    while (!core.empty() && core.back() == ' ') core.pop_back();
    if (chance(random, 0.15)) {
        std::string quoted = core.substr(0, core.size() / 2) + ", " + core.substr(core.size() / 2);
        return {"\"" + quoted + "\"" + std::string(below(random, 3), ' '), quoted};
    }
    return {std::string(below(random, 3), ' ') + core + std::string(below(random, 3), ' '), core};
}

std::vector<ListedEntry> listedEntriesOf(const std::vector<platform::DosDirectoryEntry>& entries) {
    std::vector<ListedEntry> listed;
    for (const platform::DosDirectoryEntry& entry : entries) {
        listed.push_back({padded(entry.base, 8) + " " + padded(entry.extension, 3), entry.isDirectory});
    }
    return listed;
}

}  // namespace

Scenario makeScenario(RandomSource& random, const tests::TempFolder& disc, const tests::TempFolder& work) {
    Scenario scenario;
    scenario.program = chance(random, 0.5) ? Program::catalogLogger : Program::zipLogger;
    scenario.onTerminal = chance(random, 0.2);
    std::size_t roll = below(random, 100);
    if (roll < 6)
        scenario.variant = Variant::missingCatalog;
    else if (roll < 10)
        scenario.variant = Variant::missingSubdir;
    else if (roll < 13)
        scenario.variant = Variant::longSubdir;
    else if (roll < 15 && scenario.program == Program::catalogLogger)
        scenario.variant = Variant::oversizedCatalog;

    std::string folder = scenario.variant == Variant::longSubdir
                             ? charactersFrom(random, capitals, between(random, 9, 14))
                             : charactersFrom(random, nameBytes, between(random, 1, 8));
    folder = anyCase(random, folder);
    disc.makeFolder(folder);
    std::set<std::string> taken;
    const int fileCount = between(random, 0, 30);
    for (int i = 0; i < fileCount; ++i) {
        DiscEntry entry = discEntry(random);
        if (!taken.insert(entry.hostName).second) continue;
        if (entry.isFolder) {
            disc.write(folder + "/" + entry.hostName + "/INSIDE.ZIP", "x");
        } else {
            disc.write(folder + "/" + entry.hostName, std::string(below(random, 64), 'x'));
        }
    }
    const std::vector<platform::DosDirectoryEntry> entries = platform::readDosDirectory(disc.at(folder)).entries;

    const bool catalogLogger = scenario.program == Program::catalogLogger;
    scenario.drive.typed = catalogLogger ? pick(random, std::vector<std::string>{"E", "e", "E:", "e:\\"})
                                         : pick(random, std::vector<std::string>{"E", "e"});
    scenario.drive.value = catalogLogger ? "E" : scenario.drive.typed;
    std::string subdir = scenario.variant == Variant::missingSubdir ? folder + "Q" : folder;
    if (subdir.size() > 8 && scenario.variant == Variant::missingSubdir) subdir = "NOSUCH";
    subdir = anyCase(random, subdir);
    scenario.subdir = {subdir, catalogLogger ? upperCased(subdir) : subdir};
    scenario.libName = answerOf(random, scenario.onTerminal, 30);
    if (catalogLogger) scenario.libName.value = upperCased(scenario.libName.value);
    scenario.keyword = answerOf(random, scenario.onTerminal, 20);
    scenario.uploader = answerOf(random, scenario.onTerminal, 40);
    if (scenario.variant != Variant::missingSubdir) scenario.listed = listedEntriesOf(entries);

    const std::string firstThree = scenario.subdir.value.substr(0, 3);
    scenario.catalogPath = catalogLogger ? anyCase(random, upperCased(firstThree) + ".CAT")
                                         : anyCase(random, "RAKEN") + "/" + anyCase(random, firstThree + ".cat");
    if (scenario.variant != Variant::missingCatalog) {
        scenario.catalogBytes = catalogBytesFor(random, scenario.program, scenario.variant, entries);
        work.write(scenario.catalogPath, scenario.catalogBytes);
        scenario.catalogWritten = true;
    }
    return scenario;
}

const char* programName(Program program) { return program == Program::catalogLogger ? "raken10" : "raken25"; }

const char* variantName(Variant variant) {
    switch (variant) {
    case Variant::ordinary: return "ordinary";
    case Variant::missingCatalog: return "missing catalog";
    case Variant::missingSubdir: return "missing subdirectory";
    case Variant::longSubdir: return "long subdirectory";
    case Variant::oversizedCatalog: return "oversized catalog";
    }
    return "?";
}

}  // namespace raken::soak
