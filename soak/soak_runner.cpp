// The soak test: runs the two built programs one after another, as many times
// as fit into a time limit or a run count, each on a newly generated disc and
// catalog in temporary folders, and checks after every run what must hold
// whatever the input (run_checks.h). A failing run keeps its folders and can
// be repeated alone from its seed.
//
//   soak_runner [--seconds S] [--runs N] [--seed X] [--replay SEED] [--bin DIR]
//               [--deadline-ms D] [--keep DIR]

#include "soak/expected_run.h"
#include "soak/program_runs.h"
#include "soak/run_checks.h"
#include "soak/scenario.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace raken::soak {
namespace {

// The defaults stand for a call without options; settingsFrom replaces only what the command line
// names.
struct Settings {
    std::chrono::seconds timeLimit{120};
    std::uint64_t runLimit = 0;  // 0: as many as the time allows
    // Drawn anew at each start, and printed by soak so that the same sequence of runs can be asked
    // for again with --seed.
    std::uint64_t seed = std::random_device{}();
    // An optional and not a reserved number, because 0 is a seed like the others.
    std::optional<std::uint64_t> replay;
    std::string binFolder = tests::binFolder();
    std::chrono::milliseconds deadline{20000};
    std::string keepFolder = std::filesystem::temp_directory_path().string();
};

std::optional<Settings> settingsFrom(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Each option takes a value, so an option in last place ends in the usage text whatever
        // its name. When an option is given twice, the later value holds.
        if (i + 1 >= argc) return std::nullopt;
        std::string value = argv[++i];
        if (option == "--seconds")
            settings.timeLimit = std::chrono::seconds(std::stoll(value));
        else if (option == "--runs")
            settings.runLimit = std::stoull(value);
        else if (option == "--seed")
            settings.seed = std::stoull(value);
        else if (option == "--replay")
            settings.replay = std::stoull(value);
        else if (option == "--bin")
            settings.binFolder = value;
        else if (option == "--deadline-ms")
            settings.deadline = std::chrono::milliseconds(std::stoll(value));
        else if (option == "--keep")
            settings.keepFolder = value;
        else
            return std::nullopt;
    }
    return settings;
}

struct Tally {
    std::uint64_t runs = 0;
    std::uint64_t failed = 0;
    std::uint64_t records = 0;
    // Each run adds to two keys, one for program and input and one for the variant, so the counts
    // add up to twice the number of runs.
    std::map<std::string, std::uint64_t> kinds;  // program, input, variant
};

// Copies the run's folders where they survive the run, for a look afterwards.
std::string keepFolders(const Settings& settings, std::uint64_t runSeed, const tests::TempFolder& disc,
                        const tests::TempFolder& work) {
    namespace fs = std::filesystem;
    fs::path kept = fs::path(settings.keepFolder) / ("raken-soak-" + std::to_string(runSeed));
    fs::create_directories(kept);
    // Replaying a seed leads to the same folder name again; without overwrite_existing the copy
    // would throw on the files kept the time before.
    fs::copy(disc.path(), kept / "disc", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(work.path(), kept / "work", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return kept.string();
}

// Everything random in a run comes from this one engine: makeScenario draws first and runScenario
// goes on where it stopped. An added, removed or reordered draw therefore changes what an old seed
// produces.
void oneRun(const Settings& settings, std::uint64_t runSeed, Tally& tally) {
    RandomSource random{std::mt19937_64(runSeed)};
    tests::TempFolder disc;
    tests::TempFolder work;
    const Scenario scenario = makeScenario(random, disc, work);
    // Worked out from the scenario before the program starts, so that nothing the run does can
    // colour what is expected of it.
    const ExpectedRun expected = expectedRunOf(scenario);
    const RunOutcome outcome = runScenario(scenario, random, settings.binFolder, disc, work, settings.deadline);
    const std::vector<std::string> findings = checkRun(scenario, expected, outcome, work);

    ++tally.runs;
    // Adds the records that were due, not those found in the script.
    tally.records += expected.loggedNames.size();
    tally.kinds[std::string(programName(scenario.program)) +
                (scenario.onTerminal ? " on a terminal" : " on standard input")]++;
    tally.kinds[std::string("variant: ") + variantName(scenario.variant)]++;
    if (findings.empty()) return;
    ++tally.failed;
    std::cout << "FAILED run with seed " << runSeed << ": " << programName(scenario.program) << ", "
              << variantName(scenario.variant) << (scenario.onTerminal ? ", on a terminal" : ", on standard input")
              << "\n";
    for (const std::string& finding : findings) std::cout << "  - " << finding << "\n";
    // The copy has to be made here, while disc and work are still in scope.
    std::cout << "  folders kept in " << keepFolders(settings, runSeed, disc, work) << "\n";
    // Flushed at once, so that the seed is already on view if the soak is stopped during a later
    // run.
    std::cout << "  repeat with: soak_runner --replay " << runSeed << "\n" << std::flush;
}

int soak(const Settings& settings) {
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    if (settings.replay) {
        // A replay is a single run; the time and run limits do not apply to it.
        oneRun(settings, *settings.replay, tally);
    } else {
        std::cout << "soak: seed " << settings.seed << ", up to " << settings.timeLimit.count() << " s"
                  << (settings.runLimit ? ", up to " + std::to_string(settings.runLimit) + " runs" : "") << "\n"
                  << std::flush;
        // The limits are looked at between runs, so a run that has begun is finished even when the
        // time is up.
        while ((settings.runLimit == 0 || tally.runs < settings.runLimit) &&
               std::chrono::steady_clock::now() - start < settings.timeLimit) {
            // oneRun counts tally.runs up, which moves the seed on by one: from seed 1000 the
            // third run uses 1002, and --replay 1002 repeats it alone.
            oneRun(settings, settings.seed + tally.runs, tally);
        }
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %llu runs in %.0f s, %llu records logged, %llu failed\n",
                static_cast<unsigned long long>(tally.runs), seconds, static_cast<unsigned long long>(tally.records),
                static_cast<unsigned long long>(tally.failed));
    for (const auto& [kind, count] : tally.kinds)
        std::printf("  %-40s %llu\n", kind.c_str(), static_cast<unsigned long long>(count));
    // A calling script can tell the endings apart: 0 for no failed run, 1 for at least one, and 2
    // from main for a wrong command line.
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace raken::soak

int main(int argc, char** argv) {
    std::optional<raken::soak::Settings> settings = raken::soak::settingsFrom(argc, argv);
    if (!settings) {
        std::cerr << "usage: soak_runner [--seconds S] [--runs N] [--seed X] [--replay SEED] [--bin DIR] "
                     "[--deadline-ms D] [--keep DIR]\n";
        return 2;
    }
    return raken::soak::soak(*settings);
}
