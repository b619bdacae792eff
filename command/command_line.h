#pragma once
// The interpreter's input. The invocation is "/C" followed by one command line,
// which may arrive as one argument or split over several (joined with single
// blanks). A command line is a command word, its arguments split at blanks and
// tabs, and the output redirections ">name" and ">>name" found anywhere in it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// The longest command tail DOS can hand over (its count is one byte, and the
// closing carriage return takes a place of the 128).
inline constexpr std::size_t maxTailLength = 127;

enum class InvocationError : std::uint8_t { none, noCommandSwitch, tailTooLong };

struct Invocation {
    std::string commandLine;  // the text after "/C", leading blanks dropped
    InvocationError error = InvocationError::none;
};

// Reads the arguments after the program name.
Invocation parseInvocation(std::span<const std::string_view> arguments);

enum class RedirectionMode : std::uint8_t { replace, append };

struct Redirection {
    std::string name;  // as typed
    RedirectionMode mode = RedirectionMode::replace;
};

enum class SyntaxError : std::uint8_t { none, missingRedirectionName, unsupportedOperator };

struct CommandLine {
    std::string command;                 // the command word as typed; empty for a blank line
    std::vector<std::string> arguments;  // as typed, redirections taken out
    std::optional<Redirection> output;   // the last ">" or ">>" of the line
    SyntaxError error = SyntaxError::none;
};

CommandLine parseCommandLine(std::string_view text);

// Whether two command words are the same, letter case aside.
bool sameCommandWord(std::string_view typed, std::string_view name);

}  // namespace command
