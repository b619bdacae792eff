// A program that only prints the first question of the programs on its
// terminal, for the floors of a start: built once with the C++ runtime loaded
// as the programs load it and once with it linked in; with --ask-cursor it
// first asks the terminal where its cursor is and waits for the answer, as the
// programs' screen does at its start.

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

void askCursor() {
    int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return;
    termios saved{};
    tcgetattr(terminal, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    if (write(terminal, "\033[6n", 4) == 4) {
        pollfd ready{terminal, POLLIN, 0};
        char reply[32];
        if (poll(&ready, 1, 200) > 0 && read(terminal, reply, sizeof reply) < 0) reply[0] = 0;
    }
    tcsetattr(terminal, TCSANOW, &saved);
    close(terminal);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--ask-cursor") askCursor();
    const std::string question = "(no colon): ?";
    return write(1, question.data(), question.size()) == static_cast<ssize_t>(question.size()) ? 0 : 1;
}
