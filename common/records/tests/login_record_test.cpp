// The login records both programs write, byte for byte.

#include "common/records/login_record.h"
#include "common/files/files.h"
#include "common/run/run_context.h"
#include "tests/support/stand_in_run.h"

#include <gtest/gtest.h>

namespace raken::records {
namespace {

class LoginRecords : public ::testing::Test {
protected:
    tests::StandInRun t;
    RunContext& run = t.run;

    void SetUp() override { files::openForOutput(run, loginScriptFile, "GAMES.LOG"); }

    std::string script() {
        files::closeAll(run);
        return t.folder.read("GAMES.LOG");
    }
};

TEST_F(LoginRecords, RecordLinesWithAndWithoutTheCdromKeyword) {
    LoginRecord record{"LIB", "A.ZIP", "short ", "long", "", ""};
    writeLoginRecord(run, record, false);
    writeLoginRecord(run, {"", "B.ZIP", "", "", "me", "CDROM"}, true);
    EXPECT_EQ(script(),
              "LOGIN LIB\\A.ZIP\r\nSHORT=short \r\nLONG=long\r\nSTATUS=A\r\nFROM=\r\nKEYWORD=\r\n"
              "LOGIN \\B.ZIP\r\nSHORT=\r\nLONG=\r\nSTATUS=A\r\nFROM=me\r\nKEYWORD=CDROM\r\nKEYWORD=CDROM\r\n");
}

// Reading keeps line feeds inside a catalog line, and a carriage return right
// after one; in the script each stands as a blank, so no record gains or loses
// a line. Found by fuzzing the record writers.
TEST_F(LoginRecords, LineEndBytesOfAValueStandAsBlanks) {
    writeLoginRecord(run, {"LIB\n", "A.ZIP\r", "one\n\r\ntwo", "x\n", "me\r\n", "kw"}, true);
    EXPECT_EQ(script(),
              "LOGIN LIB \\A.ZIP \r\nSHORT=one   two\r\nLONG=x \r\nSTATUS=A\r\nFROM=me  \r\nKEYWORD=kw\r\n"
              "KEYWORD=CDROM\r\n");
}

}  // namespace
}  // namespace raken::records
