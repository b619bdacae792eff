// COMMAND.COM, the stand-in DOS command interpreter: run as
// "COMMAND.COM /C <command line>", it runs the built-in DIR or DEL with its
// output redirection on the drives that the environment maps, and exits 0
// after a command it could run, 1 otherwise.

#include "command/command_line.h"
#include "command/host_files.h"
#include "command/interpreter.h"
#include "command/messages.h"
#include "command/session.h"
#include "platform/dos_names.h"
#include "platform/environment.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

extern char** environ;

namespace {

void complain(std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    command::writeAll(STDERR_FILENO, line);
}

std::string workingDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The folder that holds this program: the system drive's default.
std::string programFolder(const char* argv0) {
    char resolved[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    std::string path;
    if (length > 0) {
        path.assign(resolved, static_cast<std::size_t>(length));
    } else if (argv0 != nullptr && ::realpath(argv0, resolved) != nullptr) {
        path = resolved;
    }
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    command::Invocation invocation = command::parseInvocation(arguments);
    if (invocation.error == command::InvocationError::noCommandSwitch) {
        complain(command::messageText(command::Message::usage));
        return 1;
    }
    if (invocation.error == command::InvocationError::tailTooLong) {
        complain(command::messageText(command::Message::commandLineTooLong));
        return 1;
    }

    std::string start = workingDirectory();
    platform::EnvironmentBlock environment =
        platform::buildEnvironmentBlock(environ, start, programFolder(argc > 0 ? argv[0] : nullptr));
    std::optional<platform::DriveMap> drives =
        start.empty() ? std::nullopt : platform::driveMapFromEnvironment(environment, start);
    if (!drives) {
        complain(command::messageText(command::Message::noDriveForWorkingDirectory, 0, start));
        return 1;
    }

    command::Session session{
        .drives = std::move(*drives),
        .localTime = command::hostLocalTime,
        .output = command::OutputSink{.fd = STDOUT_FILENO},
        .errors = command::OutputSink{.fd = STDERR_FILENO},
    };
    return command::runCommandLine(session, invocation.commandLine);
}
