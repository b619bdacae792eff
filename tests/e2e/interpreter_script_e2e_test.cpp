// Both programs with COMSPEC naming a shell script on drive C: the script
// is an executable host file like any other and its interpreter, /bin/sh, a
// host program that lies on no drive. The script writes the listing the run
// then reads (and deletes it for raken10's DEL); a script whose interpreter
// is missing is a refused start, "Illegal function call".

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <sys/stat.h>

namespace raken::tests {
namespace {

// The listing the test prepared, sent where "/C DIR ... >NAME" sends it;
// "/C DEL NAME" removes the file. Anything else fails, as a command
// interpreter fails a command it does not know.
const std::string listingScript = R"(#!/bin/sh
case "$1" in
"/C DIR "* | "/C dir "*) cat "$RAKEN_TEST_LISTING" >"${1##*>}" ;;
"/C DEL "*) rm -f -- "${1#/C DEL }" ;;
*) exit 1 ;;
esac
)";

// SCRIPTED.ZIP is on no disc: only the script's listing names it.
const std::string scriptedListing =
    " Volume in drive E is SCRIPTED\r\n Directory of E:\\GAMES\r\n\r\n"
    "SCRIPTED ZIP      123 01-02-95  1:00a\r\nREADME             9 01-02-95  1:00a\r\n"
    "        2 file(s)        132 bytes\r\n";

const std::string catalog = "SCRIPTED.ZIP           01-02-95  Written by a script\r\n";

struct ProgramCase {
    const char* program;
    const char* module;
    std::string answers;
    std::string catalogName;  // below drive C:
    std::string record;       // the login script of the run
    bool listingKept;         // raken25 leaves its listing; raken10 deletes it
};

const ProgramCase programs[] = {
    {"raken10", "RAKEN10", "E\r\nLIB\r\nGAMES\r\nkw\r\nme\r\n", "GAM.CAT",
     "LOGIN LIB\\SCRIPTED.ZIP\r\nSHORT=WRITTEN BY A SCRIPT" + std::string(27, ' ') +
         "\r\nLONG=01-02-95  WRITTEN BY A SCRIPT" + std::string(27, ' ') + "\r\nSTATUS=A\r\nFROM=me\r\nKEYWORD=kw\r\n",
     false},
    {"raken25", "RAKEN25", "E\r\nGAMES\r\nkw\r\nme\r\nlib\r\n", "raken/GAM.cat",
     "LOGIN lib\\SCRIPTED.ZIP\r\nSHORT=WRITTEN BY A SCRIPT\r\nLONG=01-02-95  WRITTEN BY A SCRIPT\r\nSTATUS=A\r\n"
     "FROM=me\r\nKEYWORD=kw\r\nKEYWORD=CDROM\r\n",
     true},
};

class InterpreterScript : public ::testing::Test {
protected:
    TempFolder disc;  // drive E:

    void SetUp() override { disc.write("GAMES/README", "x"); }

    // Runs the program from a work folder of its own (drive C:) holding its
    // catalog, the prepared listing and the script named by COMSPEC.
    ProgramResult run(const ProgramCase& c, const TempFolder& work, const std::string& script,
                      const std::string& scriptText) {
        work.write(c.catalogName, catalog);
        work.write("listing.txt", scriptedListing);
        work.write(script, scriptText);
        EXPECT_EQ(chmod(work.at(script).c_str(), 0755), 0);
        return runProgram({binFolder() + "/" + c.program,
                           work.path(),
                           {"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC", "COMSPEC=C:\\" + script,
                            "RAKEN_TEST_LISTING=" + work.at("listing.txt")},
                           c.answers});
    }
};

TEST_F(InterpreterScript, AShellScriptOnDriveCWritesTheListingOfARealRun) {
    for (const ProgramCase& c : programs) {
        TempFolder work;
        const ProgramResult result = run(c, work, "LISTER.SH", listingScript);
        EXPECT_EQ(result.exitStatus, 0) << c.program << "\n" << result.output;
        EXPECT_EQ(work.read("GAMES.LOG"), c.record) << c.program << "\n" << result.output;
        if (c.listingKept) {
            EXPECT_EQ(work.read("GAMES.DIR"), scriptedListing) << c.program;
        } else {
            EXPECT_FALSE(work.exists("GAMES.DIR")) << c.program << ": the script's DEL ran too";
        }
    }
}

TEST_F(InterpreterScript, AScriptWhoseInterpreterIsMissingIsARefusedStart) {
    for (const ProgramCase& c : programs) {
        TempFolder work;
        const ProgramResult result = run(c, work, "LOST.SH", "#!/nonexistent/interpreter\n");
        EXPECT_EQ(result.exitStatus, 5) << c.program;
        EXPECT_TRUE(std::regex_search(result.output, std::regex(std::string("\r\nIllegal function call in module ") +
                                                                c.module + "  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$")))
            << c.program << "\n" << result.output;
        EXPECT_FALSE(work.exists("GAMES.DIR")) << c.program;
    }
}

}  // namespace
}  // namespace raken::tests
