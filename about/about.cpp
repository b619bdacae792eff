/*
 * Tells a question about the program from a run of it, and answers the question. answerInfoRequest
 * sorts the command line through infoRequest, then sends the version line or the text of helpText
 * through writeAll, so both answers pass one test of a complete write. An empty result tells the
 * caller to go on and run.
 */
#include "about/about.h"

#include "about/version.h"

#include <cerrno>
#include <cstring>

namespace raken::about {

namespace {

constexpr std::string_view driveEnvironmentHelp =
    "\n"
    "Environment:\n"
    "  RAKEN_DRIVE_<L>    the host folder or disc image (.iso, .bin, .cue) that\n"
    "                     is drive L:, such as RAKEN_DRIVE_E=/media/cdrom or\n"
    "                     RAKEN_DRIVE_E=games.iso (C: is the start folder)\n"
    "  RAKEN_DOS_VERSION  the DOS version the program sees (5.00)\n"
    "  COMSPEC            the command interpreter (Z:\\COMMAND.COM)\n";

// A short count or a stream error gives false. ferror also sees an error left by an earlier write,
// as the flag stays set until it is cleared.
bool writeAll(std::string_view text, std::FILE* out) {
    std::size_t written = std::fwrite(text.data(), 1, text.size(), out);
    // The flush is where a full disc or a closed descriptor shows itself.
    return std::fflush(out) == 0 && written == text.size() && std::ferror(out) == 0;
}

}  // namespace

InfoRequest infoRequest(const ProgramAbout& about, int argc, const char* const* argv) {
    // argc counts the program's name, so one argument makes 2. The null tests come before the
    // string_view, which must not be built from a null pointer.
    if (argc != 2 || argv == nullptr || argv[1] == nullptr) return InfoRequest::none;
    const std::string_view argument = argv[1];
    if (argument == "--version") return InfoRequest::version;
    if (argument == "--help" || (about.dosHelpSwitch && argument == "/?")) return InfoRequest::help;
    return InfoRequest::none;
}

std::string helpText(const ProgramAbout& about) {
    std::string text(about.usage);
    if (about.driveEnvironment) text.append(driveEnvironmentHelp);
    text.append("\nManual: ");
    if (!about.manualPage.empty()) {
        text.append("man ").append(about.manualPage).append("; drives, names and login records: ");
    }
    text.append("man 7 raken\n");
    return text;
}

bool printVersion(std::string_view programName, std::FILE* out) {
    std::string line(programName);
    line.append(" ").append(projectVersion).append("\n");
    return writeAll(line, out);
}

bool printHelp(const ProgramAbout& about, std::FILE* out) { return writeAll(helpText(about), out); }

std::optional<int> answerInfoRequest(const ProgramAbout& about, int argc, const char* const* argv) {
    const InfoRequest request = infoRequest(about, argc, argv);
    if (request == InfoRequest::none) return std::nullopt;
    // Cleared so that an older error isn't given as the reason; if it stays 0, the message ends
    // without one.
    errno = 0;
    const bool written = request == InfoRequest::version ? printVersion(about.name) : printHelp(about);
    if (written) return 0;
    // Kept before fprintf, which may change errno itself.
    const int reason = errno;
    std::fprintf(stderr, "%.*s: cannot write to standard output%s%s\n", static_cast<int>(about.name.size()),
                 about.name.data(), reason != 0 ? ": " : "", reason != 0 ? std::strerror(reason) : "");
    return 1;
}

}  // namespace raken::about
