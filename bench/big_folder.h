#pragma once
// The large folder the image benchmarks read: 10,000 one-byte ZIP files,
// every tenth with a long name (so that aliases are made too) that an ISO
// 9660 image can still hold; and an ISO made of a tree with xorriso, or
// genisoimage where xorriso is missing.

#include "tests/support/disc_images.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <string>

namespace raken::bench {

inline constexpr int bigFolderFiles = 10000;

// Writes the files into the folder (relative to top, "tree/BIG").
inline void writeBigFolder(const tests::TempFolder& top, const std::string& folder) {
    for (int i = 0; i < bigFolderFiles; ++i) {
        char name[64];
        if (i % 10 == 0) {
            std::snprintf(name, sizeof name, "/A_LONG_FILE_NAME_%05d.ZIP", i);
        } else {
            std::snprintf(name, sizeof name, "/F%07d.ZIP", i);
        }
        top.write(folder + name, "x");
    }
}

inline tests::MadeImage makeBenchIso(const std::string& tree, const std::string& isoPath) {
    tests::IsoFlavour flavour{.name = "bench", .tool = tests::IsoTool::xorriso, .level = 3};
    if (!tests::toolOnPath("xorriso")) flavour.tool = tests::IsoTool::genisoimage;
    return tests::makeIso(tree, flavour, "BENCH", isoPath);
}

}  // namespace raken::bench
