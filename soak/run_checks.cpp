/*
 * Judges one finished run against the expectation worked out from its input, and collects a
 * sentence for each difference. checkRun goes from the exit status and the transcript to the files
 * left over, the login script, the kept listing and the terminal, handing one findings vector down
 * to its helpers. A failed check does not stop the later ones, except that a hung run is reported
 * alone. The folders are only read here, so the caller can still copy them as the run left them.
 */
#include "soak/run_checks.h"

#include "soak/text_model.h"

#include <filesystem>
#include <set>

namespace raken::soak {
namespace {

// The ZIP logger's records end in a second keyword line, KEYWORD=CDROM, hence seven lines;
// checkRecords and recordsIn both divide by this number.
std::size_t linesPerRecord(const Scenario& scenario) { return scenario.program == Program::catalogLogger ? 6 : 7; }

// The script's lines, each without its CR LF; a broken line end is a finding.
std::vector<std::string> scriptLines(const std::string& script, std::vector<std::string>& findings) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find("\r\n", at);
        // The unfinished tail is reported but not returned. With six lines to a record, a cut
        // inside the sixth leaves five and also fails the test for whole records; a cut inside the
        // first does not.
        if (end == std::string::npos) {
            findings.push_back("the login script ends inside a line (half-written)");
            break;
        }
        std::string line = script.substr(at, end - at);
        // The search stops at the first CR LF, so a CR or LF still in the line stands alone:
        // "A\r\r\n" gives the line "A\r".
        if (line.find_first_of("\r\n") != std::string::npos)
            findings.push_back("a line of the login script holds a lone CR or LF");
        lines.push_back(std::move(line));
        at = end + 2;
    }
    return lines;
}

void checkRecords(const Scenario& scenario, const ExpectedRun& expected, const std::string& script,
                  std::vector<std::string>& findings) {
    const std::vector<std::string> lines = scriptLines(script, findings);
    const std::size_t perRecord = linesPerRecord(scenario);
    // Returning here keeps lines[i + 1] to lines[i + 6] below within the vector. An empty script
    // has 0 lines, passes, and is then judged by its empty list of names.
    if (lines.size() % perRecord != 0) {
        findings.push_back("the login script holds " + std::to_string(lines.size()) +
                           " lines, no whole number of records");
        return;
    }
    const std::string loginPrefix = "LOGIN " + scenario.libName.value + "\\";
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size(); i += perRecord) {
        // The test for six lines comes before lines[i + 6], which in the catalog logger's script
        // would be the next record's first line or past the end.
        const bool fixedTexts = lines[i].starts_with(loginPrefix) && lines[i + 1].starts_with("SHORT=") &&
                                lines[i + 2].starts_with("LONG=") && lines[i + 3] == "STATUS=A" &&
                                lines[i + 4] == "FROM=" + scenario.uploader.value &&
                                lines[i + 5] == "KEYWORD=" + scenario.keyword.value &&
                                (perRecord == 6 || lines[i + 6] == "KEYWORD=CDROM");
        if (!fixedTexts)
            findings.push_back("record " + std::to_string(i / perRecord + 1) + " lacks its fixed texts or answers");
        // substr throws when its start lies past the end, so the start is held to the line's size:
        // a damaged line shorter than the prefix gives an empty name.
        names.push_back(lines[i].substr(std::min(lines[i].size(), loginPrefix.size())));
    }
    // Names are compared first, so that a lost, extra or misplaced record is reported by name; the
    // comparison byte for byte follows only when the names agree.
    if (names != expected.loggedNames) {
        std::string got, wanted;
        for (const std::string& name : names) got += " [" + name + "]";
        for (const std::string& name : expected.loggedNames) wanted += " [" + name + "]";
        findings.push_back("records name" + got + " where the listing and the catalog give" + wanted);
    } else if (script != expected.loginScript) {
        findings.push_back("the records' descriptions differ from the catalog lines they match");
    }
}

std::set<std::string> filesBelow(const std::string& folder) {
    std::set<std::string> files;
    // The search goes into subfolders because the ZIP logger's catalog lies one level down; the
    // folders themselves are not collected.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    }
    return files;
}

// The kept listing lists what the folder holds, in the order DIR gives.
void checkKeptListing(const Scenario& scenario, const std::string& listing, std::vector<std::string>& findings) {
    std::vector<std::string> entries;
    for (const std::string& line : linesOf(listing)) {
        // An entry line starts with its name in the first column; the heading and total lines of
        // DIR start with a blank, and the entries "." and ".." with a dot.
        if (line.empty() || line.front() == ' ' || line.front() == '.') continue;
        // CHESS12.ZIP stands here as "CHESS12  ZIP": 8 for the base, a blank, 3 for the extension,
        // as in firstTwelve.
        entries.push_back(line.substr(0, 12));
    }
    std::vector<std::string> wanted;
    for (const ListedEntry& entry : scenario.listed) wanted.push_back(entry.firstTwelve);
    if (entries != wanted) findings.push_back("the listing file does not list the subdirectory's DOS names in order");
}

}  // namespace

// The division drops an unfinished record: 13 line ends at six lines each count as 2.
std::size_t recordsIn(const Scenario& scenario, const std::string& loginScript) {
    std::size_t lineEnds = 0;
    for (std::size_t at = loginScript.find("\r\n"); at != std::string::npos; at = loginScript.find("\r\n", at + 2))
        ++lineEnds;
    return lineEnds / linesPerRecord(scenario);
}

std::vector<std::string> checkRun(const Scenario& scenario, const ExpectedRun& expected, const RunOutcome& outcome,
                                  const tests::TempFolder& work) {
    std::vector<std::string> findings;
    if (outcome.hung) {
        findings.push_back("the run did not end before its deadline; it showed:\n" + outcome.shown);
        return findings;
    }
    if (!outcome.trouble.empty()) findings.push_back(outcome.trouble);
    if (!outcome.exited || outcome.exitCode != expected.exitStatus) {
        findings.push_back("exit status " + std::to_string(outcome.exitCode) + " where " +
                           std::to_string(expected.exitStatus) + " was due");
    }

    const bool reportShown = outcome.shown.find(" in module RAKEN") != std::string::npos;
    const bool summaryShown = outcome.shown.find("Log File Created: ") != std::string::npos;
    // The catalog logger must show its closing summary and no error report; the ZIP logger is
    // judged by the absence of a report alone.
    const bool reachedEnd = scenario.program == Program::catalogLogger ? summaryShown && !reportShown : !reportShown;
    if (reachedEnd != expected.reachesEnd) {
        findings.push_back(expected.reachesEnd ? "the run ended early"
                                               : "the run went on to its end where it must stop");
    }

    const std::string baseName = upperCased(scenario.subdir.value);
    const std::string loginScriptName = baseName + ".LOG";
    const std::string listingName = baseName + ".DIR";
    // Both names are allowed even where the file is not due, since the checks below report that
    // case in their own words.
    std::set<std::string> allowed{loginScriptName, listingName};
    if (scenario.catalogWritten) allowed.insert(scenario.catalogPath);
    for (const std::string& file : filesBelow(work.path())) {
        if (!allowed.contains(file)) findings.push_back("the run left the file " + file);
    }

    if (work.exists(loginScriptName)) {
        if (!expected.loginScriptMade) findings.push_back("a login script was made where the run must stop before it");
        checkRecords(scenario, expected, work.read(loginScriptName), findings);
    } else if (expected.loginScriptMade) {
        findings.push_back("no login script");
    }

    const bool listingThere = work.exists(listingName);
    if (listingThere != expected.listingKept) {
        findings.push_back(listingThere ? "the listing file was left behind" : "the listing file is missing");
    }
    // After an early end only the listing's presence is judged, not what it holds.
    if (listingThere && expected.listingKept && expected.reachesEnd)
        checkKeptListing(scenario, work.read(listingName), findings);

    if (scenario.onTerminal) {
        // An optional without a value differs from one holding true, so a terminal state that was
        // not learned counts as a finding too.
        if (outcome.cursorVisible != std::optional<bool>(true)) findings.push_back("the cursor is not shown again");
        if (outcome.autowrap != std::optional<bool>(true)) findings.push_back("autowrap is not on again");
    }
    return findings;
}

}  // namespace raken::soak
