// The preview against the real programs over generated discs and catalogs
// (the soak test's generator): what the preview says would be LOGGED is
// exactly, in order, what a real run of the logger writes into its login
// script, for both rule sets; the preview leaves the work folder as it was;
// and after --write-ordered a real run logs every listed file the old catalog
// describes.

#include "common/run/bytes.h"
#include "preview/report_format.h"
#include "preview/tests/preview_rig.h"
#include "soak/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace raken::preview::tests {
namespace {

using soak::Program;
using soak::Scenario;
using soak::Variant;

constexpr std::uint64_t scenarioCount = 160;

Logger loggerOf(const Scenario& scenario) {
    return scenario.program == Program::catalogLogger ? Logger::catalog : Logger::zip;
}

std::vector<std::string> previewArguments(const Scenario& scenario, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"--format=tsv"};
    if (scenario.program == Program::zipLogger) arguments.push_back("--zip");
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back("--");  // a subdirectory may begin with '-'
    arguments.push_back(scenario.drive.typed);
    arguments.push_back(scenario.subdir.typed);
    return arguments;
}

std::vector<std::string> asGlyphs(const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(glyphsOf(name));
    return shown;
}

// The run's login script: the one .LOG file the work folder holds, if any.
std::string loginScriptOf(const TempFolder& work) {
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.ends_with(".LOG")) return work.read(name);
    }
    return "";
}

bool holdsAZipEntry(const Scenario& scenario) {
    return std::ranges::any_of(scenario.listed, [](const soak::ListedEntry& entry) {
        return entry.firstTwelve.substr(9, 3) == "ZIP";
    });
}

// Where the preview ends with an error: the logger's run ends before its
// pass, or its listing command fails. raken25 without a ZIP entry never
// opens its catalog, so a missing one does not end it.
bool endsWithAnError(const Scenario& scenario) {
    const std::string firstThree = upperCased(scenario.subdir.value.substr(0, 3));
    if (firstThree == "CON" || firstThree == "NUL") return true;
    if (scenario.variant == Variant::missingCatalog) {
        return scenario.program == Program::catalogLogger || holdsAZipEntry(scenario);
    }
    return scenario.variant == Variant::missingSubdir || scenario.variant == Variant::longSubdir;
}

// Exit status 1 exactly when a file a row describes would not be logged.
bool losesADescribedFile(const std::vector<TsvLine>& lines) {
    return std::ranges::any_of(lines, [](const TsvLine& line) {
        return line.status == "SKIPPED" || (line.status == "NO LINE" && !line.row.empty());
    });
}

TEST(PreviewDifferential, theLoggedNamesAreTheRecordsOfARealRunInOrder) {
    int runsWithRecords[2] = {0, 0};
    for (std::uint64_t seed = 1; seed <= scenarioCount; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempFolder disc;
        TempFolder work;
        soak::RandomSource random{std::mt19937_64(seed)};
        const Scenario scenario = soak::makeScenario(random, disc, work);
        SCOPED_TRACE(std::string(soak::programName(scenario.program)) + ", " + soak::variantName(scenario.variant) +
                     ", subdirectory [" + scenario.subdir.typed + "]");

        const auto before = filesBelow(work);
        const ProgramResult preview = runPreview(disc, work, previewArguments(scenario));
        EXPECT_EQ(filesBelow(work), before) << "the preview wrote into the work folder";
        if (endsWithAnError(scenario)) {
            EXPECT_EQ(preview.exitStatus, 2) << preview.output << preview.errors;
            EXPECT_NE(preview.errors, "");
        } else {
            EXPECT_TRUE(preview.exitStatus == 0 || preview.exitStatus == 1) << preview.exitStatus << preview.errors;
            EXPECT_EQ(preview.errors, "");
        }
        const std::vector<TsvLine> lines = tsvLinesOf(preview.output);
        EXPECT_TRUE(namesWithStatus(lines, "BAD").empty()) << preview.output;

        const ProgramResult real =
            runLogger(loggerOf(scenario), disc, work, scenario.drive.typed, scenario.subdir.typed);
        ASSERT_FALSE(real.timedOut);
        const std::vector<std::string> logged = loggedNames(loginScriptOf(work));
        EXPECT_EQ(namesWithStatus(lines, "LOGGED"), asGlyphs(logged)) << preview.output;
        if (!logged.empty()) ++runsWithRecords[scenario.program == Program::catalogLogger ? 0 : 1];
        if (preview.exitStatus != 2) {
            EXPECT_EQ(preview.exitStatus, losesADescribedFile(lines) ? 1 : 0) << preview.output;
        }
    }
    // The table must reach both rule sets with files to log, or it proves little.
    EXPECT_GE(runsWithRecords[0], 20);
    EXPECT_GE(runsWithRecords[1], 20);
}

TEST(PreviewDifferential, afterWriteOrderedARealRunLogsEveryDescribedFile) {
    int runsThatGained = 0;
    int catalogRuns = 0;
    for (std::uint64_t seed = 1; seed <= scenarioCount; ++seed) {
        TempFolder disc;
        TempFolder work;
        soak::RandomSource random{std::mt19937_64(seed)};
        const Scenario scenario = soak::makeScenario(random, disc, work);
        if (scenario.program != Program::catalogLogger || scenario.variant != Variant::ordinary) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        ++catalogRuns;

        const ProgramResult first = runPreview(disc, work, previewArguments(scenario, {"--write-ordered=ordered.cat"}));
        ASSERT_TRUE(first.exitStatus == 0 || first.exitStatus == 1) << first.errors;
        const std::vector<TsvLine> lines = tsvLinesOf(first.output);
        std::vector<std::string> described;
        for (const TsvLine& line : lines) {
            if (line.status == "LOGGED" || line.status == "SKIPPED") described.push_back(line.name);
        }
        ASSERT_TRUE(work.exists("ORDERED.CAT"));

        const std::string ordered = work.read("ORDERED.CAT");
        std::filesystem::remove(work.at("ORDERED.CAT"));
        work.write(scenario.catalogPath, ordered);
        const ProgramResult again = runPreview(disc, work, previewArguments(scenario));
        EXPECT_TRUE(namesWithStatus(tsvLinesOf(again.output), "SKIPPED").empty()) << again.output;

        runLogger(Logger::catalog, disc, work, scenario.drive.typed, scenario.subdir.typed);
        EXPECT_EQ(asGlyphs(loggedNames(loginScriptOf(work))), described) << first.output;
        if (!namesWithStatus(lines, "SKIPPED").empty()) ++runsThatGained;
    }
    EXPECT_GE(catalogRuns, 40);
    EXPECT_GE(runsThatGained, 5) << "too few generated catalogs out of listing order to show the ordering";
}

}  // namespace
}  // namespace raken::preview::tests
