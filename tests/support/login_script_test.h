#pragma once
// The fixture of the record tests of both programs: a run at the console (so
// that a record's screen line lands on the screen) with the login script
// GAMES.LOG open under its number, the answers of one dialogue, and the
// script read back once the run's files are closed.

#include "common/files/files.h"
#include "common/records/dialogue_answers.h"
#include "common/records/login_record.h"
#include "common/run/run_context.h"
#include "tests/support/stand_in_run.h"

#include <gtest/gtest.h>

#include <string>

namespace raken::tests {

class LoginScriptTest : public ::testing::Test {
protected:
    StandInRun t{{.inputIsConsole = true, .outputIsConsole = true}};
    RunContext& run = t.run;
    platform::testing::TestHost& testHost = t.testHost;
    DialogueAnswers answers{"E", "GAMES LIB", "GAMES", "Strategy", "Sysop Sam"};

    void SetUp() override { files::openForOutput(run, records::loginScriptFile, "GAMES.LOG"); }

    std::string script() {
        files::closeAll(run);
        return t.folder.read("GAMES.LOG");
    }

    // A catalog line as the table holds it: 79 characters, blank-filled.
    static std::string row(std::string text) {
        text.resize(79, ' ');
        return text;
    }
};

}  // namespace raken::tests
