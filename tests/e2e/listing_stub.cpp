// A stand-in command interpreter for tests that need a listing COMMAND.COM
// never writes (extensions in small letters): it copies the host file named by
// RAKEN_TEST_LISTING to the redirection target of its "/C dir ... >NAME" tail,
// in its working folder, or to standard output for a tail without one (the
// listing raken-preview captures).

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const char* listing = std::getenv("RAKEN_TEST_LISTING");
    if (argc < 2 || !listing) return 1;
    std::string tail = argv[1];
    std::size_t arrow = tail.find('>');
    std::ifstream in(listing, std::ios::binary);
    if (arrow == std::string::npos) {
        std::cout << in.rdbuf();
        return std::cout ? 0 : 1;
    }
    std::ofstream out(tail.substr(arrow + 1), std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return out ? 0 : 1;
}
