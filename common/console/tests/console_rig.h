#pragma once
// One console run for a test: the stand-in run at the console, with scripted
// keys that also note what the screen showed at every key wait.

#include "common/console/console.h"
#include "common/console/console_state.h"
#include "common/console/dialogue.h"
#include "common/run/run_context.h"
#include "tests/support/stand_in_run.h"

#include <string>
#include <vector>

namespace raken::console::checks {

// What the screen showed when the editor waited for a key.
struct KeyWait {
    bool cursorShown;
    platform::CellPosition cursor;
    platform::CursorShape shape;
    int cellsDrawn;
    int runsDrawn;
    int screenFlushes;
    std::vector<std::string> rows;  // rows 1-25
};

struct RigOptions {
    bool inputIsConsole = true;
    bool outputIsConsole = true;
    platform::CellPosition start{1, 1};
};

// A run at the console by default, whose keyboard notes a KeyWait before
// each key is handed out.
class ConsoleRig : public tests::StandInRun {
public:
    explicit ConsoleRig(RigOptions options = {})
        : StandInRun({.inputIsConsole = options.inputIsConsole,
                      .outputIsConsole = options.outputIsConsole,
                      .start = options.start}) {
        keyboard.beforeEachKey = [this] { noteWait(); };
    }

    // Row r of the screen's cells, trailing blanks kept.
    std::string row(int r) const { return screen.rowText(r); }

    // Row r without its trailing blanks.
    std::string rowTrimmed(int r) const {
        std::string text = row(r);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    void placeAt(int row, int column) {
        console::stateOf(run).row = static_cast<std::uint8_t>(row);
        console::stateOf(run).column = static_cast<std::uint8_t>(column);
    }

    std::vector<KeyWait> waits;

private:
    void noteWait() {
        KeyWait wait{
            screen.cursorShown, screen.cursor, screen.shape, screen.cellsDrawn, screen.runsDrawn, screen.flushes, {}};
        for (int r = 1; r <= 25; ++r) wait.rows.push_back(screen.rowText(r));
        waits.push_back(std::move(wait));
    }
};

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Text padded with blanks to a full row of 80.
inline std::string fullRow(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// A row of the screen as noted at a key wait, without its trailing blanks.
inline std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

// Runs askAnswer to its end or to the end of the run; the status is -1 when
// the answer came back.
struct Asked {
    std::string answer;
    int status = -1;
};

inline Asked ask(ConsoleRig& rig, std::string_view question) {
    Asked asked;
    try {
        asked.answer = askAnswer(rig.run, question);
    } catch (const platform::testing::RunEnded& ended) {
        asked.status = ended.status;
    }
    return asked;
}

}  // namespace raken::console::checks
