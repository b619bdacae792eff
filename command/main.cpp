// COMMAND.COM, the stand-in DOS command interpreter: run as
// "COMMAND.COM /C <command line>", it runs the built-in DIR or DEL with its
// output redirection on the drives that the environment maps, and exits 0
// after a command it could run, 1 otherwise. Its start (working folder,
// environment, drive map) is the platform's, as for the programs.

#include "about/about.h"
#include "command/command_line.h"
#include "command/interpreter.h"
#include "command/messages.h"
#include "command/session.h"
#include "platform/start/host_services.h"
#include "platform/start/host_start.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr raken::about::ProgramAbout about{
    .name = "COMMAND.COM",
    .usage =
        "Usage: COMMAND.COM /C command line\n"
        "       COMMAND.COM /? | --help | --version\n"
        "\n"
        "The stand-in DOS command interpreter of raken10 and raken25. Runs one command\n"
        "line on the drives that RAKEN_DRIVE_<L> entries map (C: is the working\n"
        "folder) and exits 0 when the command could run, 1 otherwise. It never starts\n"
        "another program. The command line may come split over several arguments,\n"
        "joined with single blanks; at most 127 characters follow /C.\n"
        "\n"
        "Commands, in any letter case:\n"
        "  DIR [d:][path]  list a folder, the files a pattern (* and ?) matches, or\n"
        "                  one file, in the DOS layout\n"
        "  DEL name        delete one file, or every file a pattern matches in one\n"
        "                  folder; folders are never removed\n"
        "  ERASE name      the same as DEL\n"
        "  >name           send the output into the file name, made empty first\n"
        "  >>name          add the output to the end of the file name\n"
        "\n"
        "Example: RAKEN_DRIVE_E=/media/cdrom COMMAND.COM /C 'DIR E:\\GAMES >GAMES.DIR'\n",
    .dosHelpSwitch = true,
};

constexpr int standardOutputHandle = 1;
constexpr int standardErrorHandle = 2;

void complain(platform::StandardStream& errors, std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    errors.write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (std::optional<int> status = raken::about::answerInfoRequest(about, argc, argv)) return *status;
    std::unique_ptr<platform::StandardStream> output = platform::makeHostStandardStream(standardOutputHandle);
    std::unique_ptr<platform::StandardStream> errors = platform::makeHostStandardStream(standardErrorHandle);
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    command::Invocation invocation = command::parseInvocation(arguments);
    if (invocation.error == command::InvocationError::noCommandSwitch) {
        complain(*errors, command::messageText(command::Message::usage));
        return 1;
    }
    if (invocation.error == command::InvocationError::tailTooLong) {
        complain(*errors, command::messageText(command::Message::commandLineTooLong));
        return 1;
    }

    // Drive Z defaults to the folder that holds this program; the programs
    // hand their children the drive itself, so that folder is looked for only
    // where no drive Z is given.
    const char* givenSystemDrive = std::getenv("RAKEN_DRIVE_Z");
    const std::string systemFolder = givenSystemDrive != nullptr && *givenSystemDrive != '\0'
                                         ? std::string()
                                         : platform::executableFolder(argc > 0 ? argv[0] : nullptr);
    platform::RunStart start = platform::startRun(environ, systemFolder);
    if (!start.drives) {
        const command::Message message = start.driveCIsImage ? command::Message::workingDirectoryOnImage
                                                             : command::Message::noDriveForWorkingDirectory;
        complain(*errors, command::messageText(message, 0, start.startFolder));
        return 1;
    }
    std::unique_ptr<platform::Disk> disk = platform::makeHostDrives(*start.drives);
    command::Session session{
        .disk = *disk,
        .standardOutput = *output,
        .localTime = platform::hostLocalTime,
        .output = command::OutputSink{.stream = output.get()},
        .errors = command::OutputSink{.stream = errors.get()},
    };
    return command::runCommandLine(session, invocation.commandLine);
}
