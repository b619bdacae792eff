// A child program for the process tests. It writes what it was started with
// to the file named by RECORD_TO: its arguments, its environment and the
// dispositions of the interrupt and quit signals, each text as its length, a
// colon and its bytes on a line. With RECORD_SIGNAL_PARENT set it sends the
// interrupt and quit signals to its parent; it exits with RECORD_EXIT.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern char** environ;

namespace {

void record(std::FILE* out, const std::string& text) { std::fprintf(out, "%zu:%s\n", text.size(), text.c_str()); }

std::string dispositionOf(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_DFL) return "default";
    if (current.sa_handler == SIG_IGN) return "ignored";
    return "handled";
}

}  // namespace

int main(int argc, char** argv) {
    const char* target = std::getenv("RECORD_TO");
    if (target == nullptr) return 99;
    std::FILE* out = std::fopen(target, "w");
    if (out == nullptr) return 98;
    std::fprintf(out, "argv %d\n", argc);
    for (int i = 0; i < argc; ++i) record(out, argv[i]);
    int count = 0;
    while (environ[count] != nullptr) ++count;
    std::fprintf(out, "environment %d\n", count);
    for (int i = 0; i < count; ++i) record(out, environ[i]);
    record(out, "SIGINT " + dispositionOf(SIGINT));
    record(out, "SIGQUIT " + dispositionOf(SIGQUIT));
    record(out, "SIGPIPE " + dispositionOf(SIGPIPE));
    std::fclose(out);
    if (std::getenv("RECORD_SIGNAL_PARENT") != nullptr) {
        kill(getppid(), SIGINT);
        kill(getppid(), SIGQUIT);
    }
    const char* exitCode = std::getenv("RECORD_EXIT");
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
