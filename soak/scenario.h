#pragma once
// One soak run before it runs: which program, on which kind of input, the
// disc written into its folder (the subdirectory's files with random host
// names), the catalog written into the work folder, and the five answers as
// typed and as the program must take them. Generated from a seed, so that a
// run that finds a fault can be made again.

#include "soak/random_source.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <vector>

namespace raken::soak {

enum class Program : std::uint8_t { catalogLogger, zipLogger };

// What the generator aimed at; the expectations follow from the input alone.
enum class Variant : std::uint8_t {
    ordinary,
    missingCatalog,    // no catalog file where the program looks
    missingSubdir,     // the subdirectory answer names no folder on the disc
    longSubdir,        // a subdirectory of nine or more characters
    oversizedCatalog,  // more catalog lines than the catalog logger's table holds
};

struct TypedAnswer {
    std::string typed;  // the keys, without the Enter
    std::string value;  // what the answer is once parsed
};

// The start of one entry line of the listing: base filled to 8, a blank, the
// extension filled to 3.
struct ListedEntry {
    std::string firstTwelve;
    bool isDirectory = false;
};

struct Scenario {
    Program program = Program::catalogLogger;
    Variant variant = Variant::ordinary;
    bool onTerminal = false;  // answers typed on a pseudo-terminal, not on standard input
    TypedAnswer drive, libName, subdir, keyword, uploader;
    std::vector<ListedEntry> listed;  // what DIR lists for the subdirectory, in its order
    bool catalogWritten = false;
    std::string catalogPath;  // relative to the work folder
    std::string catalogBytes;
};

// Writes a new disc below disc and a catalog below work, and says what it did.
Scenario makeScenario(RandomSource& random, const tests::TempFolder& disc, const tests::TempFolder& work);

const char* programName(Program program);
const char* variantName(Variant variant);

}  // namespace raken::soak
