// raken-preview's command line, on any arguments (length-led pieces of the
// fuzz bytes): --help or --version before "--" (which only stand alone, and
// are answered before this parse) is refused; anything else is refused with
// a reason or gives exactly the two operands as given; --write-ordered is
// never empty, never goes with --zip and names a file by an 8.3 name exactly
// as DOS resolves it; --columns goes with --zip alone; and what is accepted,
// written back as a command line, parses to the same options.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/dos/dos_characters.h"
#include "platform/dos/dos_names.h"
#include "preview/preview_options.h"

#include <optional>
#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

using preview::Action;

bool before(const std::vector<std::string>& arguments, std::string_view wanted) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return false;
        if (argument == wanted) return true;
    }
    return false;
}

std::vector<std::string> operandsOf(const std::vector<std::string>& arguments) {
    std::vector<std::string> operands;
    bool ended = false;
    for (const std::string& argument : arguments) {
        if (!ended && argument == "--") {
            ended = true;
        } else if (ended || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
        }
    }
    return operands;
}

std::vector<std::string> writtenBack(const preview::PreviewOptions& options) {
    std::vector<std::string> arguments;
    if (options.rules == preview::Rules::zipLogger) arguments.push_back("--zip");
    if (options.format == preview::Format::tsv) arguments.push_back("--format=tsv");
    if (options.strict) arguments.push_back("--strict");
    if (options.columns) arguments.push_back("--columns");
    if (options.writeOrdered) arguments.push_back("--write-ordered=" + *options.writeOrdered);
    arguments.insert(arguments.end(), {"--", options.drive, options.subdir});
    return arguments;
}

// The name as DOS resolves it in the root of drive C, or empty when refused.
std::string resolvedInTheRoot(std::string_view name) {
    const platform::ResolvedName resolved =
        platform::resolveDosName(name, 'C', [](char) { return std::optional<std::string>("\\"); });
    return resolved.error == platform::NameError::none ? resolved.path : std::string();
}

preview::ParsedCommandLine parse(const std::vector<std::string>& arguments) {
    return preview::parseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    FuzzInput input{asText(data, size)};
    std::vector<std::string> arguments;
    while (input.at < input.bytes.size() && arguments.size() < 8) arguments.push_back(takePiece(input));

    const raken::preview::ParsedCommandLine parsed = parse(arguments);
    const bool help = before(arguments, "--help");
    const bool version = before(arguments, "--version");
    if (parsed.action == Action::refused) {
        require(!parsed.error.empty(), "a refusal says why");
        return 0;
    }
    require(!help && !version, "--help and --version before -- are refused");
    const raken::preview::PreviewOptions& options = parsed.options;
    const std::vector<std::string> operands = operandsOf(arguments);
    require(operands.size() == 2 && operands[0] == options.drive && operands[1] == options.subdir,
            "the two operands as given");
    require(!options.writeOrdered || !options.writeOrdered->empty(), "--write-ordered names a file");
    require(!(options.writeOrdered && options.rules == raken::preview::Rules::zipLogger),
            "--write-ordered never with --zip");
    if (options.writeOrdered) {
        require(resolvedInTheRoot(*options.writeOrdered) == "C:\\" + platform::dos::upperCased(*options.writeOrdered),
                "--write-ordered's name is the one DOS resolves, nothing cut or changed");
        require(platform::deviceOf(*options.writeOrdered) == platform::Device::none, "--write-ordered names no device");
    }
    require(!options.columns || (options.format == raken::preview::Format::text && !options.strict &&
                                 !options.writeOrdered),
            "--columns goes with --zip alone");
    const raken::preview::ParsedCommandLine again = parse(writtenBack(options));
    require(again.action == Action::preview && again.options.rules == options.rules &&
                again.options.format == options.format && again.options.writeOrdered == options.writeOrdered &&
                again.options.drive == options.drive && again.options.subdir == options.subdir &&
                again.options.strict == options.strict && again.options.columns == options.columns,
            "the options written back parse to the same");
    return 0;
}
