// A child program for the process tests. It writes what it was started with
// to the file named by RECORD_TO: its arguments, its environment and the
// dispositions of the signals the parent handles or ignores, each text as its
// length, a colon and its bytes on a line. With RECORD_SIGNAL_PARENT set it
// sends the interrupt and quit signals to its parent; with RECORD_OUTPUT_BYTES
// and RECORD_ERROR_BYTES it writes that many bytes to standard output and
// standard error, in turns of one kilobyte each; with RECORD_PAUSE set it
// waits until a signal ends it; it exits with RECORD_EXIT. Last it records
// every descriptor it was started with beyond the standard three, as
// "descriptor:device:inode".

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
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

// Byte i of a stream is 'a' + i % 26 on standard output, 'A' + i % 26 on
// standard error, so a reader can check every byte and its place.
void writeInTurns(const char* outputCount, const char* errorCount) {
    long remaining[2] = {outputCount != nullptr ? std::atol(outputCount) : 0,
                         errorCount != nullptr ? std::atol(errorCount) : 0};
    long written[2] = {0, 0};
    const char first[2] = {'a', 'A'};
    while (remaining[0] > 0 || remaining[1] > 0) {
        for (int stream = 0; stream < 2; ++stream) {
            std::string block;
            for (int i = 0; i < 1024 && remaining[stream] > 0; ++i, --remaining[stream], ++written[stream]) {
                block += static_cast<char>(first[stream] + written[stream] % 26);
            }
            std::size_t done = 0;
            while (done < block.size()) {
                ssize_t put = write(stream + 1, block.data() + done, block.size() - done);
                if (put <= 0) return;
                done += static_cast<std::size_t>(put);
            }
        }
    }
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
    record(out, "SIGXFSZ " + dispositionOf(SIGXFSZ));
    record(out, "SIGTSTP " + dispositionOf(SIGTSTP));
    // The record's own file is left out.
    std::vector<std::string> inherited;
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        struct stat status {};
        if (descriptor == fileno(out) || fstat(descriptor, &status) != 0) continue;
        inherited.push_back(std::to_string(descriptor) + ":" + std::to_string(status.st_dev) + ":" +
                            std::to_string(status.st_ino));
    }
    std::fprintf(out, "descriptors %zu\n", inherited.size());
    for (const std::string& text : inherited) record(out, text);
    std::fclose(out);
    if (std::getenv("RECORD_PAUSE") != nullptr) pause();
    if (std::getenv("RECORD_SIGNAL_PARENT") != nullptr) {
        kill(getppid(), SIGINT);
        kill(getppid(), SIGQUIT);
    }
    writeInTurns(std::getenv("RECORD_OUTPUT_BYTES"), std::getenv("RECORD_ERROR_BYTES"));
    const char* exitCode = std::getenv("RECORD_EXIT");
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
