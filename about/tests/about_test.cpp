// The about library on its own: which command lines ask for help or the
// version, the version line and the help text as written to real files, and
// a write that fails.

#include "about/about.h"
#include "about/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace raken::about {
namespace {

// One row of the table: the arguments and switch that go in, and the request that must come out.
// The name also becomes the last part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct RequestCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    bool dosHelpSwitch;
    InfoRequest expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RequestCase; without it a failure would show the row as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class InfoRequestTable : public ::testing::TestWithParam<RequestCase> {};

TEST_P(InfoRequestTable, OnlyOneExactArgumentAsks) {
    const RequestCase& c = GetParam();
    std::vector<const char*> argv{"prog"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Ends the vector with a null pointer as main's argv does; argc leaves it out. For "--help"
    // the vector holds 3 pointers and argc is 2.
    argv.push_back(nullptr);
    const ProgramAbout about{.name = "prog", .usage = "Usage: prog\n", .dosHelpSwitch = c.dosHelpSwitch};
    EXPECT_EQ(infoRequest(about, static_cast<int>(argv.size() - 1), argv.data()), c.expected);
}

// The rows near a match (other case, a trailing "=" or blank, a second argument before or after)
// hold the comparison to whole, exact words. The "/?" pair differs only in dosHelpSwitch, and "/C"
// shows that the switch lets in no other slash argument.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, InfoRequestTable,
    ::testing::Values(RequestCase{"None", {}, false, InfoRequest::none},
                      RequestCase{"Help", {"--help"}, false, InfoRequest::help},
                      RequestCase{"Version", {"--version"}, false, InfoRequest::version},
                      RequestCase{"HelpWithAnotherArgument", {"--help", "x"}, false, InfoRequest::none},
                      RequestCase{"VersionAfterAnotherArgument", {"x", "--version"}, false, InfoRequest::none},
                      RequestCase{"HelpInCapitals", {"--HELP"}, false, InfoRequest::none},
                      RequestCase{"ShortHelp", {"-h"}, false, InfoRequest::none},
                      RequestCase{"VersionWithEquals", {"--version="}, false, InfoRequest::none},
                      RequestCase{"VersionWithTrailingBlank", {"--version "}, false, InfoRequest::none},
                      RequestCase{"Empty", {""}, false, InfoRequest::none},
                      RequestCase{"SlashQuestionWithoutTheSwitch", {"/?"}, false, InfoRequest::none},
                      RequestCase{"SlashQuestionWithTheSwitch", {"/?"}, true, InfoRequest::help},
                      RequestCase{"HelpWithTheSwitch", {"--help"}, true, InfoRequest::help},
                      RequestCase{"SlashCWithTheSwitch", {"/C"}, true, InfoRequest::none}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// With argc 0 the answer must come before argv is read, as there is nothing behind the pointer.
TEST(InfoRequest, NoArgumentVectorAtAllIsARun) {
    const ProgramAbout about{.name = "prog"};
    EXPECT_EQ(infoRequest(about, 0, nullptr), InfoRequest::none);
}

// A real temporary file, read back after the write.
struct TemporaryFile {
    // If tmpfile fails the pointer is null and fclose isn't called; tests assert on it before they
    // use the stream.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), std::fclose};

    std::string contents() {
        // A stream open for update needs a repositioning between writing and reading; this also
        // brings the reading back to the first byte.
        std::rewind(file.get());
        std::string bytes;
        // c is an int so that a byte of 0xFF stays distinct from EOF.
        for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get()))
            bytes.push_back(static_cast<char>(c));
        return bytes;
    }
};

TEST(ProjectVersion, IsTheVersionOfTheProjectLine) {
    EXPECT_EQ(projectVersion, RAKEN_PROJECT_VERSION);
    // Two empty strings would pass the comparison above, so emptiness is tested on its own.
    EXPECT_FALSE(projectVersion.empty());
}

TEST(PrintVersion, WritesTheNameAndTheVersionOnOneLine) {
    TemporaryFile out;
    ASSERT_TRUE(out.file);
    ASSERT_TRUE(printVersion("raken-preview", out.file.get()));
    // The macro is joined to its neighbours as adjacent literals, so it must expand to a string
    // literal.
    EXPECT_EQ(out.contents(), "raken-preview " RAKEN_PROJECT_VERSION "\n");
}

TEST(HelpText, AddsTheEnvironmentAndTheManualPagesAsAsked) {
    const ProgramAbout plain{.name = "prog", .usage = "Usage: prog\n"};
    // The usage ends its own line and the manual part starts with a line end, which gives the
    // blank line between them.
    EXPECT_EQ(helpText(plain), "Usage: prog\n\nManual: man 7 raken\n");

    const ProgramAbout onDrives{
        .name = "prog", .usage = "Usage: prog\n", .driveEnvironment = true, .manualPage = "prog"};
    const std::string text = helpText(onDrives);
    // rfind from position 0 can match only at the start, so this tests a prefix and doesn't search
    // the whole text.
    EXPECT_EQ(text.rfind("Usage: prog\n\nEnvironment:\n", 0), 0u) << text;
    for (const char* entry : {"RAKEN_DRIVE_<L>", "RAKEN_DOS_VERSION", "COMSPEC"}) {
        // The line end and two blanks before the name demand an entry of its own; a mention inside
        // another entry's description doesn't count.
        EXPECT_NE(text.find(std::string("\n  ") + entry + " "), std::string::npos) << entry;
    }
    EXPECT_TRUE(text.ends_with("\nManual: man prog; drives, names and login records: man 7 raken\n")) << text;
}

TEST(PrintHelp, WritesTheHelpTextAsItIs) {
    const ProgramAbout about{.name = "prog", .usage = "Usage: prog\n", .driveEnvironment = true};
    TemporaryFile out;
    ASSERT_TRUE(out.file);
    ASSERT_TRUE(printHelp(about, out.file.get()));
    EXPECT_EQ(out.contents(), helpText(about));
}

// /dev/full takes the open and refuses every write: the host's own full disc.
TEST(Printing, ReportsAWriteThatFails) {
    // The open stream buffers a short text, so fwrite alone can report success; the refusal then
    // shows at writeAll's flush.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> full{std::fopen("/dev/full", "w"), std::fclose};
    if (!full) GTEST_SKIP() << "this host has no /dev/full";
    EXPECT_FALSE(printVersion("prog", full.get()));
    // Without this the error flag left by printVersion would make printHelp return false even if
    // its own write went through.
    std::clearerr(full.get());
    EXPECT_FALSE(printHelp(ProgramAbout{.name = "prog", .usage = "Usage: prog\n"}, full.get()));
}

}  // namespace
}  // namespace raken::about
