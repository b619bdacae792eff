// The two programs' passes written down once more, independently: the catalog
// logger's table of 79-character rows with the resume search that never looks
// back, the ZIP logger's fresh scan of the catalog for each ZIP entry, and the
// record lines of both, with line-end bytes of a catalog line standing as blanks.

#include "soak/expected_run.h"

#include "soak/text_model.h"

namespace raken::soak {
namespace {

constexpr std::size_t tableRows = 800;

// The error numbers of the endings a soak run can meet.
constexpr int subscriptOutOfRange = 9;
constexpr int fileNotFound = 53;
constexpr int badFileName = 64;
constexpr int pathNotFound = 76;

// The catalog is named by the subdirectory's first three characters, and the
// listing and login script by the whole of it: CON or NUL there names a
// device (CON.CAT, NUL.LOG), which the programs refuse before anything runs.
// A subdirectory that is itself CON or NUL begins with it too, so the first
// three characters tell for all three names.
bool namesADevice(const Scenario& scenario) {
    const std::string firstThree = upperCased(scenario.subdir.value.substr(0, 3));
    return firstThree == "CON" || firstThree == "NUL";
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

std::string record(const Scenario& scenario, const std::string& fileName, const std::string& shortText,
                   const std::string& longText, bool withCdromKeyword) {
    std::string lines = "LOGIN " + scenario.libName.value + "\\" + fileName + "\r\n";
    lines += "SHORT=" + oneLine(upperCased(shortText)) + "\r\n";
    lines += "LONG=" + oneLine(upperCased(longText)) + "\r\n";
    lines += "STATUS=A\r\n";
    lines += "FROM=" + scenario.uploader.value + "\r\n";
    lines += "KEYWORD=" + scenario.keyword.value + "\r\n";
    if (withCdromKeyword) lines += "KEYWORD=CDROM\r\n";
    return lines;
}

void catalogLoggerPass(const Scenario& scenario, ExpectedRun& expected) {
    const std::vector<std::string> rows = linesOf(scenario.catalogBytes, 79);
    if (rows.size() > tableRows) {
        expected.reachesEnd = false;
        expected.exitStatus = subscriptOutOfRange;
        return;
    }
    std::vector<std::string> rowNames;
    for (const std::string& row : rows) rowNames.push_back(upperCased(leadingWord(row, 13)));
    std::size_t resume = 0;
    for (const ListedEntry& entry : scenario.listed) {
        const std::string& cut = entry.firstTwelve;
        if (cut.empty() || cut.front() == ' ' || cut.front() == '.') continue;
        const std::string listingName = leadingWord(cut, 8) + "." + cut.substr(9, 3);
        for (std::size_t j = resume; j < rows.size(); ++j) {
            if (rowNames[j] != upperCased(listingName)) continue;
            expected.loggedNames.push_back(listingName);
            expected.loginScript +=
                record(scenario, listingName, rows[j].substr(33, 46), rows[j].substr(23, 56), false);
            resume = j;
            break;
        }
    }
}

void zipLoggerPass(const Scenario& scenario, ExpectedRun& expected) {
    const std::vector<std::string> lines = linesOf(scenario.catalogBytes);
    for (const ListedEntry& entry : scenario.listed) {
        if (entry.firstTwelve.substr(9, 3) != "ZIP") continue;
        if (!scenario.catalogWritten) {
            // The first lookup cannot open the catalog; its folder is missing too.
            expected.reachesEnd = false;
            expected.exitStatus = pathNotFound;
            return;
        }
        const std::string entryName = leadingWord(entry.firstTwelve, 8) + ".ZIP";
        for (const std::string& line : lines) {
            if (leadingWord(line, 12) != entryName) continue;
            expected.loggedNames.push_back(entryName);
            auto from = [&line](std::size_t start, std::size_t count) {
                return start < line.size() ? line.substr(start, count) : std::string();
            };
            expected.loginScript += record(scenario, entryName, from(33, 40), from(23, 50), true);
            break;
        }
    }
}

}  // namespace

ExpectedRun expectedRunOf(const Scenario& scenario) {
    ExpectedRun expected;
    if (scenario.variant == Variant::longSubdir || namesADevice(scenario)) {
        // The listing file's name breaks the 8.3 rules, or a name is a device:
        // the run ends before the login script, and with a device name before
        // the listing command, so neither the command nor the program makes a
        // file.
        expected.reachesEnd = false;
        expected.exitStatus = badFileName;
        expected.loginScriptMade = false;
        expected.listingMade = false;
        expected.listingKept = false;
        return expected;
    }
    if (scenario.program == Program::catalogLogger) {
        if (!scenario.catalogWritten) {
            expected.reachesEnd = false;
            expected.exitStatus = fileNotFound;
        } else {
            catalogLoggerPass(scenario, expected);
        }
        if (!expected.reachesEnd) {
            expected.loggedNames.clear();
            expected.loginScript.clear();
        }
        expected.listingKept = !expected.reachesEnd;  // deleted at the normal end only
    } else {
        zipLoggerPass(scenario, expected);
        if (!expected.reachesEnd) {
            expected.loggedNames.clear();
            expected.loginScript.clear();
        }
    }
    return expected;
}

}  // namespace raken::soak
