/*
 * Turns raw arguments into a command in two steps: one joins them and strips the /C switch, the
 * other splits the remaining text into words and output redirections. Neither throws for bad input
 * of its own accord; each sets an error field in its result, to be checked before the rest is
 * used.
 */
#include "command/command_line.h"

#include "platform/dos/dos_characters.h"

namespace command {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

// Ends a word or a redirection name.
bool endsWord(char c) { return isSeparator(c) || c == '>' || c == '<' || c == '|'; }

}  // namespace

Invocation parseInvocation(std::span<const std::string_view> arguments) {
    Invocation result;
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail.push_back(' ');
        tail.append(arguments[i]);
    }
    std::size_t at = 0;
    while (at < tail.size() && isSeparator(tail[at])) ++at;
    // The length test comes first so that tail[at + 1] exists when it is read. No blank is needed
    // after the switch: /CDIR gives DIR.
    if (at + 2 > tail.size() || tail[at] != '/' || platform::dos::upperCase(tail[at + 1]) != 'C') {
        result.error = InvocationError::noCommandSwitch;
        return result;
    }
    // Counts the whole joined tail, switch and leading blanks included: 127 characters pass, 128
    // do not.
    if (tail.size() > maxTailLength) {
        result.error = InvocationError::tailTooLong;
        return result;
    }
    at += 2;
    while (at < tail.size() && isSeparator(tail[at])) ++at;
    result.commandLine = tail.substr(at);
    return result;
}

CommandLine parseCommandLine(std::string_view text) {
    CommandLine line;
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (isSeparator(c)) {
            ++at;
            continue;
        }
        // Words reach the result only at the end, so an error return leaves command and arguments
        // empty.
        if (c == '<' || c == '|') {
            line.error = SyntaxError::unsupportedOperator;
            return line;
        }
        if (c == '>') {
            Redirection redirection;
            ++at;
            if (at < text.size() && text[at] == '>') {
                redirection.mode = RedirectionMode::append;
                ++at;
            }
            while (at < text.size() && isSeparator(text[at])) ++at;
            std::size_t start = at;
            while (at < text.size() && !endsWord(text[at])) ++at;
            // The name is empty at the end of the text or before another operator, as in "DIR >"
            // or "DIR > >X".
            if (at == start) {
                line.error = SyntaxError::missingRedirectionName;
                return line;
            }
            redirection.name = std::string(text.substr(start, at - start));
            line.output = std::move(redirection);
            continue;
        }
        std::size_t start = at;
        while (at < text.size() && !endsWord(text[at])) ++at;
        words.emplace_back(text.substr(start, at - start));
    }
    // A line holding only a redirection, such as ">X", has no words: command stays empty while
    // output is set.
    if (!words.empty()) {
        line.command = std::move(words.front());
        line.arguments.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    }
    return line;
}

bool sameCommandWord(std::string_view typed, std::string_view name) {
    return platform::dos::equalIgnoringCase(typed, name);
}

}  // namespace command
