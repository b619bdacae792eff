// COMMAND.COM's parse of its invocation and of one command line, on any bytes.
// What the parser accepts must round-trip: the command word, the arguments and
// the redirection target as it reports them, written back into a line, parse
// to the same again. Words and targets never hold a separator or an operator.

#include "command/command_line.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

bool isWordText(std::string_view word) {
    return !word.empty() && word.find_first_of(" \t<>|") == std::string_view::npos;
}

std::string lineOf(const command::CommandLine& parsed) {
    std::string line = parsed.command;
    for (const std::string& argument : parsed.arguments) line += " " + argument;
    if (parsed.output) {
        line += parsed.output->mode == command::RedirectionMode::append ? " >>" : " >";
        line += parsed.output->name;
    }
    return line;
}

void checkCommandLine(std::string_view text) {
    const command::CommandLine parsed = command::parseCommandLine(text);
    if (parsed.error != command::SyntaxError::none) return;
    require(parsed.command.empty() ? parsed.arguments.empty() : isWordText(parsed.command),
            "the command word is one word");
    for (const std::string& argument : parsed.arguments) require(isWordText(argument), "each argument is one word");
    if (parsed.output) require(isWordText(parsed.output->name), "the redirection target is one word");
    require(command::sameCommandWord(parsed.command, parsed.command), "a command word is the same as itself");

    const command::CommandLine again = command::parseCommandLine(lineOf(parsed));
    require(again.error == command::SyntaxError::none, "the written-back line is accepted");
    require(again.command == parsed.command, "the command word round-trips");
    require(again.arguments == parsed.arguments, "the arguments round-trip");
    require(again.output.has_value() == parsed.output.has_value(), "the redirection round-trips");
    if (again.output) {
        require(again.output->name == parsed.output->name, "the redirection target round-trips");
        require(again.output->mode == parsed.output->mode, "the redirection mode round-trips");
    }
}

// The text split at byte 0 into arguments, as a host shell would hand them over.
void checkInvocation(std::string_view text) {
    std::vector<std::string_view> arguments;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string_view::npos; start = end + 1) {
        arguments.push_back(text.substr(start, end - start));
    }
    arguments.push_back(text.substr(start));
    const command::Invocation invocation = command::parseInvocation(arguments);
    if (invocation.error != command::InvocationError::none) return;
    require(invocation.commandLine.size() + 2 <= command::maxTailLength, "the tail fits the DOS limit");
    require(invocation.commandLine.empty() ||
                (invocation.commandLine.front() != ' ' && invocation.commandLine.front() != '\t'),
            "the command line starts after the blanks");
    if (invocation.commandLine.size() + 3 > command::maxTailLength) return;  // "/C " and the line must fit
    const std::string_view again[] = {"/C", invocation.commandLine};
    const command::Invocation second = command::parseInvocation(again);
    require(second.error == command::InvocationError::none && second.commandLine == invocation.commandLine,
            "the command line round-trips through /C");
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view text = asText(data, size);
    checkCommandLine(text);
    checkInvocation(text);
    return 0;
}
