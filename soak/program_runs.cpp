/*
 * Plays a scenario's answers to its program and notes how the run ended. runScenario picks one of
 * two ways: all answers joined into a standard input prepared beforehand, or a dialogue on a
 * pseudo-terminal, where each answer is typed only after its question shows. Both take the order
 * of the answers from questionsOf and the same variables from environmentOf, and both leave exited
 * false for an end by signal. The random source varies line ends and editing keys, not the answers
 * themselves.
 */
#include "soak/program_runs.h"

#include "tests/support/run_program.h"
#include "tests/terminal/pty_harness.h"

#include <vector>

namespace raken::soak {
namespace {

using Clock = std::chrono::steady_clock;

// The answers in the order the program asks for them, each with the end of
// its question as the screen shows it.
struct Question {
    const char* endOfQuestion;
    // Points into the scenario, which must outlive the list.
    const TypedAnswer* answer;
};

// The programs differ in order as well as wording: the library name comes second for the catalog
// logger and last for the other. On standard input this order alone matches answers to questions.
std::vector<Question> questionsOf(const Scenario& s) {
    if (s.program == Program::catalogLogger) {
        return {{"(no colon): ? ", &s.drive},
                {"logged into: ? ", &s.libName},
                {"to log-in? ", &s.subdir},
                {"in this directory: ? ", &s.keyword},
                {"LIB directory: ? ", &s.uploader}};
    }
    return {{"(no colon): ? ", &s.drive},
            {"to your ZBBS: ? ", &s.subdir},
            {"in this directory: ? ", &s.keyword},
            {"LIB directory: ? ", &s.uploader},
            {"logged into: ? ", &s.libName}};
}

std::vector<std::string> environmentOf(const tests::TempFolder& disc) {
    return {"RAKEN_DRIVE_E=" + disc.path(), "TERM=xterm", "TZ=UTC"};
}

RunOutcome onStandardInput(const Scenario& scenario, RandomSource& random, const std::string& program,
                           const tests::TempFolder& disc, const tests::TempFolder& work,
                           std::chrono::milliseconds deadline) {
    std::string input;
    for (const Question& question : questionsOf(scenario)) {
        input += question.answer->typed + (chance(random, 0.5) ? "\r" : "\r\n");
    }
    tests::ProgramResult result = tests::runProgram({program, work.path(), environmentOf(disc), input}, deadline);
    RunOutcome outcome;
    outcome.hung = result.timedOut;
    // A status of 128 or more is taken as an end by signal, as 143 for SIGTERM (128 + 15).
    outcome.exited = !result.timedOut && result.exitStatus < 128;
    outcome.exitCode = result.exitStatus;
    outcome.shown = result.output;
    return outcome;
}

// The keys of an answer, sometimes with editing that changes nothing: a
// letter typed and deleted again, Home and End.
std::string keysOf(RandomSource& random, const std::string& typed) {
    std::string keys = typed;
    // Z goes in, the left arrow steps back over it and Delete removes it, so the cursor is again
    // at the end of the unchanged answer.
    if (chance(random, 0.3)) keys += "Z\x1b[D\x1b[3~";
    if (chance(random, 0.2)) keys += "\x1b[H\x1b[F";
    return keys + "\r";
}

// At least 1 ms: past the deadline, or with less than a whole millisecond left, a wait is still
// given a positive time.
std::chrono::milliseconds leftUntil(Clock::time_point end) {
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
}

RunOutcome onTerminal(const Scenario& scenario, RandomSource& random, const std::string& program,
                      const tests::TempFolder& disc, const tests::TempFolder& work,
                      std::chrono::milliseconds deadline) {
    // One deadline covers the whole dialogue; each wait gets only what the earlier ones left.
    const Clock::time_point end = Clock::now() + deadline;
    ::tests::terminal::PtyOptions options;
    options.arguments = {program};
    options.environment = environmentOf(disc);
    options.workingDirectory = work.path();
    ::tests::terminal::PtyRun run(options);
    RunOutcome outcome;
    for (const Question& question : questionsOf(scenario)) {
        if (!run.waitForText(question.endOfQuestion, leftUntil(end))) {
            if (run.finished()) break;  // an ending before the dialogue is over
            outcome.trouble = std::string("the question ending \"") + question.endOfQuestion + "\" never came";
            break;
        }
        run.send(keysOf(random, question.answer->typed));
    }
    // A fatal report at the console waits for a key, and throws away what was
    // typed before the wait began: the key goes in once the program waits.
    auto keyAwaited = [](::tests::terminal::PtyRun& r) {
        return r.screenText().find("Hit any key") != std::string::npos;
    };
    run.waitFor([&](::tests::terminal::PtyRun& r) { return r.finished() || keyAwaited(r); }, leftUntil(end));
    if (!run.finished() && keyAwaited(run)) run.pressKeyAndWaitForExit(" ", leftUntil(end));
    if (!run.waitForExit(leftUntil(end))) {
        // exited stays false, exitCode -1 and both terminal modes empty.
        outcome.hung = true;
        outcome.shown = run.screenText();
        return outcome;  // the harness kills it
    }
    ::tests::terminal::ExitStatus status = run.exitStatus();
    outcome.exited = status.exited;
    outcome.exitCode = status.exited ? status.code : 128 + status.signal;
    outcome.shown = run.screenText();
    // Modes 25 (cursor shown) and 7 (autowrap) are asked after the exit, so they tell the state
    // left behind; their one-second limits are separate from the deadline.
    outcome.cursorVisible = run.decMode(25, std::chrono::milliseconds(1000));
    outcome.autowrap = run.decMode(7, std::chrono::milliseconds(1000));
    return outcome;
}

}  // namespace

RunOutcome runScenario(const Scenario& scenario, RandomSource& random, const std::string& binFolder,
                       const tests::TempFolder& disc, const tests::TempFolder& work,
                       std::chrono::milliseconds deadline) {
    const std::string program = binFolder + "/" + programName(scenario.program);
    return scenario.onTerminal ? onTerminal(scenario, random, program, disc, work, deadline)
                               : onStandardInput(scenario, random, program, disc, work, deadline);
}

}  // namespace raken::soak
