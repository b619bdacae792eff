#pragma once
// One console run for a test: a temporary folder as drive C, a recording
// screen and scripted keys that also note what the screen showed at every key
// wait, captured standard output, and the run context over them with the
// console started.

#include "common/console/console.h"
#include "common/console/dialogue.h"
#include "common/run_context.h"
#include "platform/testing/stand_ins.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <vector>

namespace raken::console::checks {

// A recording screen that counts the cells drawn and the runs they came in.
class ProbingScreen : public platform::testing::RecordingScreen {
public:
    int cellsDrawn = 0;
    int runsDrawn = 0;
    void putCells(int row, int column, std::span<const std::uint8_t> bytes) override {
        cellsDrawn += static_cast<int>(bytes.size());
        ++runsDrawn;
        RecordingScreen::putCells(row, column, bytes);
    }
};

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

// Scripted keys that note a KeyWait before each key is handed out.
class ProbingKeyboard : public platform::testing::ScriptedKeyboard {
public:
    explicit ProbingKeyboard(const ProbingScreen& screen) : screen_(screen) {}
    std::vector<KeyWait> waits;
    int waitingChecks = 0;
    // Each key comes only after the previous one was shown, as when typed
    // slowly; otherwise every scripted key counts as typed ahead.
    bool keysArriveOneByOne = false;

    platform::KeyEvent waitKey() override {
        KeyWait wait{screen_.cursorShown,
                     screen_.cursor,
                     screen_.shape,
                     screen_.cellsDrawn,
                     screen_.runsDrawn,
                     screen_.flushes,
                     {}};
        for (int row = 1; row <= 25; ++row) wait.rows.push_back(screen_.rowText(row));
        waits.push_back(std::move(wait));
        return ScriptedKeyboard::waitKey();
    }
    bool keyWaiting() override {
        ++waitingChecks;
        return !keysArriveOneByOne && ScriptedKeyboard::keyWaiting();
    }

private:
    const ProbingScreen& screen_;
};

struct RigOptions {
    bool inputIsConsole = true;
    bool outputIsConsole = true;
    platform::CellPosition start{1, 1};
};

class ConsoleRig {
public:
    explicit ConsoleRig(RigOptions options = {})
        : test(folder.path()),
          keyboard(screen),
          host{test.disk,
               test.processes,
               screen,
               keyboard,
               test.output,
               test.signals,
               test.host.environment,
               test.host.version,
               options.inputIsConsole,
               options.outputIsConsole,
               test.host.endProcess},
          run{host, "RAKEN10 "} {
        screen.startPosition = options.start;
        startConsole(run);
    }

    // Row r of the console's cell model.
    std::string modelRow(int row) const {
        std::string text;
        for (const Cell& cell : run.screen.rows.at(static_cast<std::size_t>(row - 1)))
            text += static_cast<char>(cell.byte);
        return text;
    }

    // Row r as drawn, checked against the model: the two never disagree.
    std::string row(int r) const {
        std::string drawn = screen.rowText(r);
        if (drawn != modelRow(r))
            return "model and screen differ on row " + std::to_string(r) + ": [" + modelRow(r) + "] vs [" + drawn + "]";
        return drawn;
    }

    // Row r without its trailing blanks.
    std::string rowTrimmed(int r) const {
        std::string text = row(r);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    void placeAt(int row, int column) {
        run.console.row = static_cast<std::uint8_t>(row);
        run.console.column = static_cast<std::uint8_t>(column);
    }

    raken::tests::TempFolder folder;
    platform::testing::TestHost test;  // its disk, processes, output and signals
    ProbingScreen screen;
    ProbingKeyboard keyboard;
    platform::Host host;
    RunContext run;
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
