/*
 * Checks the steps that lead from process arguments to a command's function, without a disk or a
 * child process. parseInvocation finds the text after /C, parseCommandLine splits such a text into
 * command word, arguments and redirection, and findBuiltin looks the word up. The parsing tests
 * walk tables of cases. The tests share no state, so they can run in any order.
 */
#include "command/command_line.h"
#include "command/builtins.h"

#include <gtest/gtest.h>

namespace command {
namespace {

struct InvocationCase {
    std::vector<std::string> arguments;
    std::string commandLine;
    InvocationError error;
};

TEST(Invocation, TakesTheTextAfterTheSwitchWhetherOneArgumentOrSplit) {
    // The longest command text accepted: with "/C " in front it makes 127 characters. One more,
    // the added Y, is refused both as one argument and split over two, and no command text comes
    // back.
    const std::string longLine(124, 'X');
    const std::vector<InvocationCase> cases{
        {{"/C DIR E:\\GAMES >GAMES.DIR"}, "DIR E:\\GAMES >GAMES.DIR", InvocationError::none},
        {{"/C", "DIR", "E:\\GAMES", ">GAMES.DIR"}, "DIR E:\\GAMES >GAMES.DIR", InvocationError::none},
        {{"/c", "dir"}, "dir", InvocationError::none},
        {{"/CDIR"}, "DIR", InvocationError::none},
        {{"  /C   DEL X"}, "DEL X", InvocationError::none},
        {{"/C"}, "", InvocationError::none},
        {{}, "", InvocationError::noCommandSwitch},
        {{"DIR"}, "", InvocationError::noCommandSwitch},
        {{"/K DIR"}, "", InvocationError::noCommandSwitch},
        {{"/"}, "", InvocationError::noCommandSwitch},
        {{"/C " + longLine}, longLine, InvocationError::none},
        {{"/C " + longLine + "Y"}, "", InvocationError::tailTooLong},
        {{"/C", longLine + "Y"}, "", InvocationError::tailTooLong},
    };
    for (const InvocationCase& c : cases) {
        // These views point into the strings of c.arguments, which live until the call is over.
        std::vector<std::string_view> arguments(c.arguments.begin(), c.arguments.end());
        Invocation parsed = parseInvocation(arguments);
        // The case without arguments has no front() to print, so a fixed text stands in for it.
        EXPECT_EQ(parsed.error, c.error) << (c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(parsed.commandLine, c.commandLine);
    }
}

struct LineCase {
    std::string_view text;
    std::string command;
    std::vector<std::string> arguments;
    // No value means that the line must parse without a redirection; mode is then not compared.
    std::optional<std::string> target;
    RedirectionMode mode = RedirectionMode::replace;
    SyntaxError error = SyntaxError::none;
};

TEST(CommandLineParse, SplitsWordsAndTakesOutRedirectionsAnywhere) {
    // Of two redirections the later one counts: ">A >>B" gives B in append mode. A syntax error
    // leaves the command word empty as well, even where it came first, as in "DIR >".
    const std::vector<LineCase> cases{
        {"DIR E:\\GAMES >GAMES.DIR", "DIR", {"E:\\GAMES"}, "GAMES.DIR"},
        {"DIR E:\\GAMES>GAMES.DIR", "DIR", {"E:\\GAMES"}, "GAMES.DIR"},
        {"DIR > GAMES.DIR E:\\GAMES", "DIR", {"E:\\GAMES"}, "GAMES.DIR"},
        {">OUT DIR", "DIR", {}, "OUT"},
        {"DIR >>LOG.TXT", "DIR", {}, "LOG.TXT", RedirectionMode::append},
        {"DIR >A >>B", "DIR", {}, "B", RedirectionMode::append},
        {"DEL\tGAMES.DIR  ", "DEL", {"GAMES.DIR"}, std::nullopt},
        {"   ", "", {}, std::nullopt},
        {"DIR >", "", {}, std::nullopt, RedirectionMode::replace, SyntaxError::missingRedirectionName},
        {"DIR >> ", "", {}, std::nullopt, RedirectionMode::replace, SyntaxError::missingRedirectionName},
        {"DIR | MORE", "", {}, std::nullopt, RedirectionMode::replace, SyntaxError::unsupportedOperator},
        {"DEL <IN", "", {}, std::nullopt, RedirectionMode::replace, SyntaxError::unsupportedOperator},
    };
    for (const LineCase& c : cases) {
        CommandLine line = parseCommandLine(c.text);
        EXPECT_EQ(line.error, c.error) << c.text;
        EXPECT_EQ(line.command, c.command) << c.text;
        EXPECT_EQ(line.arguments, c.arguments) << c.text;
        // An ASSERT, because the checks below dereference line.output, which must hold a value by
        // then.
        ASSERT_EQ(line.output.has_value(), c.target.has_value()) << c.text;
        if (c.target) {
            EXPECT_EQ(line.output->name, *c.target) << c.text;
            EXPECT_EQ(line.output->mode, c.mode) << c.text;
        }
    }
}

TEST(BuiltinTable, FindsCommandWordsInAnyLetterCase) {
    for (std::string_view word : {"DIR", "dir", "Dir", "DEL", "del", "erase"}) {
        EXPECT_NE(findBuiltin(word), nullptr) << word;
    }
    // DIRX and DI show that the whole word has to match, not just a beginning of it.
    for (std::string_view word : {"COPY", "DIRX", "DI", "", "CD"}) {
        EXPECT_EQ(findBuiltin(word), nullptr) << word;
    }
    EXPECT_EQ(findBuiltin("erase")->run, findBuiltin("DEL")->run);
    EXPECT_NE(findBuiltin("DIR")->run, findBuiltin("DEL")->run);
}

}  // namespace
}  // namespace command
