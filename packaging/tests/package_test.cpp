// The Debian package as a user gets it: unpacked with dpkg -x into a scratch
// root, it holds exactly what the build installs, its control fields and
// documents are in order, and its programs run from there on the demo disc,
// finding their command interpreter in the unpacked usr/libexec/raken/.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace raken::tests {
namespace {

namespace fs = std::filesystem;

// The suite finds the one built .deb and unpacks it into a scratch folder that its tests share and
// only read. File lists, documents and program runs are checked in that unpacked tree, while the
// control fields are asked of the archive itself. Host tools go through runTool, which records a
// failure in the running test and still returns text, so a test goes on to its other checks. The
// program runs are made twice, once from the package and once from the build, and compared with
// each other. Without a package each test is skipped in SetUp, before its body can touch the tree.
const std::string version = RAKEN_PROJECT_VERSION;

// A host tool found on PATH, as a shell would find it; empty when missing.
std::string toolPath(const std::string& name) {
    // A name with a slash is taken as it stands and not looked up, so a caller may pass a full
    // path.
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH means the current folder: "/usr/bin::/bin" is searched as
        // /usr/bin, ".", /bin.
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// The fallback for PATH must stay the one toolPath uses, so that a tool finds its own helpers
// where it was found itself; dpkg, for one, starts dpkg-deb. The fixed locale keeps the tools'
// output independent of the user's language.
std::vector<std::string> toolEnvironment() {
    const char* path = std::getenv("PATH");
    return {std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"), "LC_ALL=C.UTF-8"};
}

// Runs a host tool; fails the test when it is missing or does not succeed.
std::string runTool(const std::string& name, std::vector<std::string> arguments) {
    const std::string program = toolPath(name);
    // The ASSERT_ macros need a function that returns nothing, so the failure is recorded here and
    // the caller goes on with empty text.
    if (program.empty()) {
        ADD_FAILURE() << name << " is not on PATH";
        return {};
    }
    ProgramResult result = runProgram({.program = program,
                                       .workingFolder = fs::temp_directory_path().string(),
                                       .environment = toolEnvironment(),
                                       .input = "",
                                       .arguments = std::move(arguments)});
    EXPECT_EQ(result.exitStatus, 0) << name << ": " << result.errors;
    return result.output;
}

// Cuts line ends at the end of the text only; those inside a field of several lines stay, which
// the check of Description relies on.
std::string withoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Binary mode keeps CR LF as it is. A file that cannot be opened gives empty text and no failure
// of its own.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file below a root, by its path relative to it; folders left out.
std::set<std::string> filesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // Paths relative to the root make two trees comparable wherever they lie; an empty folder
        // leaves no trace in the set.
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// The one package that the package.build test made.
std::string builtPackage() {
    std::vector<std::string> packages;
    // directory_iterator throws on a folder that does not exist, so this is asked first.
    if (fs::is_directory(RAKEN_PACKAGE_FOLDER)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(RAKEN_PACKAGE_FOLDER)) {
            if (entry.path().extension() == ".deb") packages.push_back(entry.path().string());
        }
    }
    // No package and several packages both give an empty name, which the fixture takes as none: of
    // two .deb files neither is chosen.
    return packages.size() == 1 ? packages.front() : std::string();
}

// Unpacking is done once a suite, not once a test, so a test must not change the tree.
// UnpackedProgram inherits these hooks and statics, and its suite unpacks again for itself. root()
// may be called only when a package was found, since root_ is null otherwise.
class UnpackedPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = builtPackage();
        if (package_.empty()) return;
        root_ = std::make_unique<TempFolder>();
        runTool("dpkg", {"-x", package_, root_->path()});
    }
    static void TearDownTestSuite() { root_.reset(); }

    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, and with it any use of the null
        // root_.
        if (package_.empty()) {
            GTEST_SKIP() << "no package in " << RAKEN_PACKAGE_FOLDER
                         << ": the test package.build was skipped (its output says why)";
        }
    }

    static fs::path root() { return root_->path(); }
    static const std::string& package() { return package_; }

private:
    static inline std::string package_;
    static inline std::unique_ptr<TempFolder> root_;
};

TEST_F(UnpackedPackage, HoldsExactlyWhatTheBuildInstalls) {
    TempFolder installed;
    // The prefix ends in usr so that both sets hold paths such as usr/bin/raken10.
    runTool(RAKEN_CMAKE_COMMAND, {"--install", RAKEN_BUILD_FOLDER, "--prefix", installed.at("usr")});
    const std::set<std::string> packed = filesBelow(root());
    EXPECT_EQ(packed, filesBelow(installed.path()));

    // Equal sets would also come from a file that the build and the package both lack, so the
    // files that must be there are named as well.
    std::vector<std::string> expected{"usr/bin/raken10", "usr/bin/raken25", "usr/libexec/raken/COMMAND.COM",
                                      "usr/share/doc/raken/copyright", "usr/share/doc/raken/changelog.gz",
                                      "usr/share/doc/raken/README.md.gz", "usr/share/doc/raken/NEWS.md.gz"};
    if (RAKEN_MAN_PAGES_BUILT) {
        for (const char* page : {"man1/raken10.1.gz", "man1/raken25.1.gz", "man7/raken.7.gz"}) {
            expected.push_back(std::string("usr/share/man/") + page);
        }
    }
    // Each companion program and its page come together, or neither.
    const std::pair<std::string, bool> companions[] = {{"raken-preview", RAKEN_PREVIEW_BUILT},
                                                       {"raken-catalog", RAKEN_CATALOG_BUILT}};
    for (const auto& [companion, built] : companions) {
        for (const std::string& file : {"usr/bin/" + companion, "usr/share/man/man1/" + companion + ".1.gz"}) {
            // A companion built without manual pages adds only its program to the list; its page
            // is then neither expected here nor refused below.
            if (built && (RAKEN_MAN_PAGES_BUILT || !file.ends_with(".gz"))) expected.push_back(file);
            if (!built) {
                EXPECT_FALSE(packed.contains(file)) << file << " without the program";
            }
        }
    }
    for (const std::string& file : expected) EXPECT_TRUE(packed.contains(file)) << file;
    EXPECT_FALSE(packed.contains("usr/bin/COMMAND.COM")) << "the interpreter belongs in libexec";
    for (const char* program : {"usr/bin/raken10", "usr/bin/raken25", "usr/libexec/raken/COMMAND.COM"}) {
        EXPECT_EQ(::access((root() / program).c_str(), X_OK), 0) << program;
    }
}

TEST_F(UnpackedPackage, ControlFieldsNameThePackageItsVersionAndItsLibraries) {
    // dpkg -x leaves the control data out of the unpacked tree, so the fields are read from the
    // archive.
    auto field = [](const std::string& name) { return withoutLineEnd(runTool("dpkg-deb", {"-f", package(), name})); };
    EXPECT_EQ(field("Package"), "raken");
    EXPECT_EQ(field("Version"), version);
    EXPECT_EQ(field("Architecture"), withoutLineEnd(runTool("dpkg", {"--print-architecture"})));
    EXPECT_EQ(field("Section"), "utils");
    EXPECT_EQ(field("Priority"), "optional");
    // libarchive is loaded when first needed, so the package names it itself;
    // the C++ runtime is a dependency only where it is not linked in.
    const std::string depends = field("Depends");
    // These are searched as pieces of the field: the first asks for a libc6 with a least version,
    // the second also matches a package name that goes on after the 13.
    for (const char* library : {"libc6 (>=", "libarchive13"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }
    // This holds both ways: with the runtime linked in the name must be absent, otherwise it must
    // be present.
    EXPECT_EQ(depends.find("libstdc++6") == std::string::npos, RAKEN_RUNTIME_LINKED) << depends;
    const std::string description = field("Description");
    EXPECT_NE(description.find('\n'), std::string::npos) << "a summary and a longer description: " << description;
    EXPECT_EQ(fs::path(package()).filename().string(), "raken_" + version + "_" + field("Architecture") + ".deb");
}

TEST_F(UnpackedPackage, ChangelogLeadsWithThisVersionSignedByTheMaintainer) {
    TempFolder scratch;
    // dpkg-parsechangelog is given a plain text file, so the changelog is decompressed into a
    // scratch folder first. With no range asked for, it tells the fields of the top entry.
    scratch.write("changelog", runTool("gzip", {"-dc", (root() / "usr/share/doc/raken/changelog.gz").string()}));
    auto entry = [&](const std::string& name) {
        return withoutLineEnd(runTool("dpkg-parsechangelog", {"-l", scratch.at("changelog"), "-S", name}));
    };
    EXPECT_EQ(entry("Version"), version) << "the top changelog entry must be the version being packed";
    EXPECT_EQ(entry("Source"), "raken");
    EXPECT_EQ(entry("Maintainer"), withoutLineEnd(runTool("dpkg-deb", {"-f", package(), "Maintainer"})));
}

TEST_F(UnpackedPackage, ReadmeAndNewsAreTheProjectsOwn) {
    for (const char* document : {"README.md", "NEWS.md"}) {
        const fs::path packed = root() / "usr/share/doc/raken" / (std::string(document) + ".gz");
        // With -c gzip writes to its output and leaves the packed file in place for the other
        // tests.
        EXPECT_EQ(runTool("gzip", {"-dc", packed.string()}), readFile(fs::path(RAKEN_SOURCE_FOLDER) / document))
            << document;
    }
}

TEST_F(UnpackedPackage, CopyrightIsMachineReadableAndHoldsTheLicence) {
    const std::string copyright = readFile(root() / "usr/share/doc/raken/copyright");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the line.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The raken developers\nLicense: Expat\n"), std::string::npos)
        << copyright;
    // Every line of the licence's terms, as a continuation line of the field.
    const std::string licence = readFile(fs::path(RAKEN_SOURCE_FOLDER) / "LICENSE");
    std::istringstream lines(licence.substr(licence.find("Permission is hereby granted")));
    for (std::string line; std::getline(lines, line);) {
        // A continuation line begins with a blank, and an empty line is written as a blank and a
        // point. The line ends on both sides keep a piece of a longer line from matching.
        const std::string expected = line.empty() ? "\n .\n" : "\n " + line + "\n";
        EXPECT_NE(copyright.find(expected), std::string::npos) << line;
    }
}

struct PackedRun {
    const char* program;
    const char* answers;  // CR LF lines, in the program's order of questions
    const char* catalog;  // the demo catalog, relative to demo/ and to the work folder
    // Whether GAMES.DIR is still in the work folder after the run.
    bool keepsTheListing;
    std::size_t recordLines;  // lines of one login record
};

// GoogleTest finds this by the argument's namespace; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const PackedRun& run, std::ostream* out) { *out << run.program; }

class UnpackedProgram : public UnpackedPackage, public ::testing::WithParamInterface<PackedRun> {
protected:
    // One run on the demo disc as drive E:, from a fresh work folder that holds
    // the catalog, with nothing in the environment that names an interpreter.
    static ProgramResult runOnTheDemoDisc(const std::string& program, const TempFolder& work, const PackedRun& run) {
        const fs::path demo = fs::path(RAKEN_SOURCE_FOLDER) / "demo";
        work.write(run.catalog, readFile(demo / run.catalog));
        return runProgram({.program = program,
                           .workingFolder = work.path(),
                           .environment = {"RAKEN_DRIVE_E=" + (demo / "disc").string(), "TZ=UTC"},
                           .input = run.answers});
    }
};

TEST_P(UnpackedProgram, LogsTheDemoDiscAsTheBuiltProgramDoes) {
    const PackedRun& run = GetParam();
    TempFolder packedWork;
    ProgramResult packed = runOnTheDemoDisc((root() / "usr/bin" / run.program).string(), packedWork, run);
    ASSERT_EQ(packed.exitStatus, 0) << packed.output << packed.errors;
    EXPECT_EQ(packed.errors, "");

    const std::string script = packedWork.read("GAMES.LOG");
    EXPECT_EQ(script.rfind("LOGIN GAMES LIB\\ASTEROID.ZIP\r\nSHORT=ASTEROIDS IN TEXT MODE", 0), 0u) << script;
    std::size_t lines = 0;
    // Each CR LF counts as one line, and the search goes on behind both bytes.
    for (std::size_t at = script.find("\r\n"); at != std::string::npos; at = script.find("\r\n", at + 2)) ++lines;
    // Zero lines would pass the next check, as 0 leaves no remainder. There, 12 lines are two
    // records of raken10, while 13 leave 1 and fail.
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(lines % run.recordLines, 0u) << "whole records only";
    EXPECT_EQ(packedWork.exists("GAMES.DIR"), run.keepsTheListing) << "the interpreter wrote, and deleted, the listing";

    // A work folder of its own keeps the first run's log and listing out of the second, so both
    // start from the same state.
    TempFolder builtWork;
    ProgramResult built = runOnTheDemoDisc(binFolder() + "/" + run.program, builtWork, run);
    EXPECT_EQ(packed.output, built.output);
    EXPECT_EQ(script, builtWork.read("GAMES.LOG"));
}

// The two programs ask for the same five answers in a different order: GAMES LIB comes second for
// raken10 and last for raken25. The program's name becomes the end of the test's name, where
// GoogleTest takes only letters, digits and underscores, so a name with a hyphen would not do
// here.
INSTANTIATE_TEST_SUITE_P(
    Programs, UnpackedProgram,
    ::testing::Values(PackedRun{"raken10", "E\r\nGAMES LIB\r\nGAMES\r\nStrategy\r\nSysop Sam\r\n", "GAM.CAT", false, 6},
                      PackedRun{"raken25", "E\r\nGAMES\r\nStrategy\r\nSysop Sam\r\nGAMES LIB\r\n", "raken/GAM.cat",
                                true, 7}),
    [](const ::testing::TestParamInfo<PackedRun>& info) { return std::string(info.param.program); });

TEST_F(UnpackedPackage, EveryProgramTellsItsVersion) {
    std::vector<std::string> programs{"usr/bin/raken10", "usr/bin/raken25", "usr/libexec/raken/COMMAND.COM"};
    if (RAKEN_PREVIEW_BUILT) programs.push_back("usr/bin/raken-preview");
    if (RAKEN_CATALOG_BUILT) programs.push_back("usr/bin/raken-catalog");
    for (const std::string& program : programs) {
        TempFolder work;
        // The environment is empty, so the version must be told without PATH or any drive setting.
        ProgramResult result = runProgram({.program = (root() / program).string(),
                                           .workingFolder = work.path(),
                                           .environment = {},
                                           .input = "",
                                           .arguments = {"--version"}});
        EXPECT_EQ(result.exitStatus, 0) << program;
        // The name told is the file's own, capitals and extension included, so the interpreter's
        // line begins with COMMAND.COM.
        EXPECT_EQ(result.output, fs::path(program).filename().string() + " " + version + "\n");
    }
}

}  // namespace
}  // namespace raken::tests
