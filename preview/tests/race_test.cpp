// --write-ordered while another process plants its NAME as a link to a file
// of the drive, over and over: whichever comes first, no byte of that file
// is ever lost. The preview either writes a fresh file of its own or says
// the name exists and writes nothing; the planted link is never followed.
// Every outcome of the race holds the same checks, so the test asserts
// nothing about timing; the window itself (a name planted between the look
// and the create) is the exclusive create's, tested where it is made.

#include "preview/tests/preview_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace raken::preview::tests {
namespace {

constexpr int runs = 60;

TEST(WriteOrderedRace, aNamePlantedWhileThePreviewRunsNeverCostsAByte) {
    TempFolder disc;
    TempFolder work;
    disc.write("GAMES/A.ZIP", "x");
    disc.write("GAMES/A-B.ZIP", "x");
    work.write("GAM.CAT", "A-B.ZIP  second in the listing\r\nA.ZIP  first in the listing\r\n");
    const std::string precious = "bytes no run may lose\r\n";
    work.write("PRECIOUS.TXT", precious);
    const std::string plant = work.at("GAMES.NEW");

    std::atomic<bool> running{true};
    std::thread planter([&] {
        while (running) {
            // A link of the planter's own, removed again only while it is one.
            if (symlink("PRECIOUS.TXT", plant.c_str()) == 0) {
                std::this_thread::yield();
                if (std::filesystem::is_symlink(std::filesystem::symlink_status(plant))) unlink(plant.c_str());
            }
            std::this_thread::yield();
        }
    });
    int written = 0;
    int refused = 0;
    for (int run = 0; run < runs; ++run) {
        const ProgramResult result = runPreview(disc, work, {"--write-ordered=GAMES.NEW", "E", "GAMES"});
        EXPECT_EQ(work.read("PRECIOUS.TXT"), precious) << "run " << run;
        if (result.exitStatus == 2) {
            ++refused;
            EXPECT_NE(result.errors.find("exists already; nothing was written"), std::string::npos) << result.errors;
            continue;
        }
        ++written;
        EXPECT_EQ(result.exitStatus, 1) << result.errors;
        // Its own file: the planter's link can no longer stand there.
        EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(plant)));
        EXPECT_EQ(work.read("GAMES.NEW"), "A.ZIP  first in the listing\r\nA-B.ZIP  second in the listing\r\n");
        std::filesystem::remove(plant);
    }
    running = false;
    planter.join();
    EXPECT_EQ(written + refused, runs);
    std::printf("%d runs wrote their file, %d found the name planted\n", written, refused);
    EXPECT_EQ(work.read("PRECIOUS.TXT"), precious);
}

}  // namespace
}  // namespace raken::preview::tests
