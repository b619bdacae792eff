// Opening host paths beneath a drive's root on real temporary folders, the
// kernel's way and the walk alike: links that stay inside (relative, absolute,
// through "..", in chains, in folders reached through links) work as their
// targets; links that lead out, "..", loops and /proc's magic links refuse;
// creating never makes or changes a file outside; a link swapped to and fro
// while paths are opened never lets one open outside.

#include "platform/disk/sealed_root.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

using raken::tests::TempFolder;

// A drive folder beside an outside folder, with links of every kind.
class Sealed {
public:
    // The constructor lays out three folders side by side: the drive, an outside folder, and one
    // whose name merely begins like the drive's. The links are then made inside the drive.
    Sealed() {
        top.write("outside/secret.txt", "outside");
        top.write("drive/file.txt", "file");
        top.write("drive/games/chess.zip", "chess");
        // Absolute link targets are built on this canonical path, so a temporary folder that is
        // itself reached through a link adds no extra link to the cases.
        real = std::filesystem::canonical(top.path()).string();
        const std::string drive = real + "/drive";
        // Relative targets count from the folder the link lies in: "games/back" goes up from games
        // to drive/file.txt. "deep" enters games, climbs back to the drive and then climbs out.
        // "prefix" leads to drivex/secret.txt, whose path starts with the same characters as the
        // root's, so comparing text without a separator would take it for inside.
        const std::pair<std::string, std::string> links[] = {
            {"rel", "games"},
            {"abs", drive + "/games"},
            {"absroot", drive},
            {"chain", "rel/chess.zip"},
            {"games/back", "../file.txt"},
            {"games/absback", drive + "/file.txt"},
            {"outrel", "../outside"},
            {"outabs", real + "/outside"},
            {"outfile", real + "/outside/secret.txt"},
            {"deep", "games/../../outside/secret.txt"},
            {"prefix", drive + "x/secret.txt"},
            {"loop", "loop"},
            {"ping", "pong"},
            {"pong", "ping"},
            {"magic", "/proc/self/cwd"},
            {"dangling", "missing"},
            {"slashfile", "file.txt/"},
            {"slashgames", "games/"},
        };
        for (const auto& [name, target] : links) {
            // The target comes first and is stored as text without being looked up, which is why
            // the loops, the dangling link and a target written later can all be made here.
            std::filesystem::create_symlink(target, top.at("drive/" + name));
        }
        top.write("drivex/secret.txt", "outside");
        // Throwing stops the test at its fixture, so no case runs against a root that did not
        // open.
        if (openSealedRoot(top.at("drive"), root) != 0) throw std::runtime_error("the drive root cannot be opened");
    }

    // What opening the path for reading reads, or the errno's name.
    std::string contentsOf(const std::string& relative, BeneathWay way) {
        // Mode 0 is enough because nothing is created here.
        Beneath opened = openBeneath(root, relative, O_RDONLY, 0, way);
        if (!opened.descriptor.valid()) return errorName(opened.error);
        char buffer[64];
        ssize_t got = read(opened.descriptor.get(), buffer, sizeof buffer);
        // A folder can be opened read-only but not read, so "read failed" means that the opening
        // itself worked. The short texts of these tests fit the buffer in one read.
        return got < 0 ? "read failed" : std::string(buffer, static_cast<std::size_t>(got));
    }

    // Errors outside the expected four keep their number, so a failed comparison still shows which
    // error came.
    static std::string errorName(int error) {
        switch (error) {
        case EXDEV: return "EXDEV";
        case ELOOP: return "ELOOP";
        case ENOENT: return "ENOENT";
        case ENOTDIR: return "ENOTDIR";
        default: return "errno " + std::to_string(error);
        }
    }

    // Members are destroyed in reverse order, so the root goes before the folder it was opened on.
    TempFolder top;
    std::string real;  // the canonical path of top
    SealedRoot root;
};

// Both ways run against the same tables of expected results, so a difference between them shows as
// a failure in one of the two.
const BeneathWay bothWays[] = {BeneathWay::kernelFirst, BeneathWay::walkOnly};

// The test library accepts only letters, digits and underscores in these names, and they must
// differ from one another.
std::string wayName(const ::testing::TestParamInfo<BeneathWay>& info) {
    return info.param == BeneathWay::kernelFirst ? "kernelFirst" : "walkOnly";
}

class OpenBeneath : public ::testing::TestWithParam<BeneathWay> {
protected:
    // A new fixture is built for each test and each way, so files created in one run cannot change
    // the result of another.
    Sealed sealed;
};

TEST_P(OpenBeneath, FollowsLinksThatStayInsideAndRefusesTheRest) {
    // The files behind the refused outside paths do exist, so EXDEV there tells of leaving the
    // root and not of a missing file. "rel/back" takes two links: rel leads to games, and back
    // climbs from games to file.txt. "slashfile" ends in a slash, which demands a folder, hence
    // ENOTDIR.
    const std::pair<std::string, std::string> cases[] = {
        {"file.txt", "file"},
        {"", "read failed"},  // the root itself opens, as a folder
        {"games/chess.zip", "chess"},
        {"rel/chess.zip", "chess"},
        {"abs/chess.zip", "chess"},
        {"absroot/games/chess.zip", "chess"},
        {"chain", "chess"},
        {"games/back", "file"},
        {"games/absback", "file"},
        {"rel/back", "file"},
        {"abs/absback", "file"},
        {"games/../file.txt", "file"},
        {"outrel/secret.txt", "EXDEV"},
        {"outabs/secret.txt", "EXDEV"},
        {"outfile", "EXDEV"},
        {"deep", "EXDEV"},
        {"prefix", "EXDEV"},
        {"../outside/secret.txt", "EXDEV"},
        {"games/../../outside/secret.txt", "EXDEV"},
        {"loop", "ELOOP"},
        {"ping", "ELOOP"},
        {"magic", "EXDEV"},
        {"dangling", "ENOENT"},
        {"missing.txt", "ENOENT"},
        {"file.txt/x", "ENOTDIR"},
        {"slashfile", "ENOTDIR"},
        {"slashgames/chess.zip", "chess"},
    };
    for (const auto& [relative, expected] : cases) {
        EXPECT_EQ(sealed.contentsOf(relative, GetParam()), expected) << relative;
    }
}

TEST_P(OpenBeneath, CreatesInsideOnlyAndNeverChangesAFileOutside) {
    // The second text is where the file must appear, and an empty one means that the opening must
    // be refused. "dangling" succeeds because a plain create follows the link and makes its
    // target, drive/missing.
    const std::pair<std::string, std::string> cases[] = {
        {"new.txt", "drive/new.txt"},
        {"rel/new.txt", "drive/games/new.txt"},
        {"abs/other.txt", "drive/games/other.txt"},
        {"dangling", "drive/missing"},
        {"outfile", ""},
        {"outrel/new.txt", ""},
        {"prefix", ""},
        {"loop", ""},
    };
    for (const auto& [relative, madeAt] : cases) {
        // O_TRUNC makes a wrongly followed link visible: opening an outside file would empty it,
        // and the checks after the loop would find its text gone.
        Beneath created = openBeneath(sealed.root, relative, O_WRONLY | O_CREAT | O_TRUNC, 0666, GetParam());
        EXPECT_EQ(created.descriptor.valid(), !madeAt.empty()) << relative;
        if (created.descriptor.valid()) {
            EXPECT_EQ(write(created.descriptor.get(), "new", 3), 3);
            // Reading back through the ordinary path shows that the descriptor belongs to the file
            // at the expected place.
            EXPECT_EQ(sealed.top.read(madeAt), "new") << relative;
        }
    }
    EXPECT_EQ(sealed.top.read("outside/secret.txt"), "outside");
    EXPECT_EQ(sealed.top.read("drivex/secret.txt"), "outside");
    // This is where "outrel/new.txt" would land if its link were followed.
    EXPECT_FALSE(sealed.top.exists("outside/new.txt"));
}

TEST_P(OpenBeneath, CreatesExclusivelyOnlyWhereNothingStandsAtTheLastPart) {
    // Every link is refused itself, whatever it leads to: a link's target is
    // never made or opened by an exclusive create.
    for (const char* relative : {"file.txt", "games", "rel", "chain", "dangling", "outfile", "outrel", "loop", "magic",
                                 "rel/back", "abs/absback"}) {
        // With O_EXCL the last part must not exist in any form, and a link counts as existing even
        // when its target does not. Links before the last part are still followed: "rel/back"
        // passes through rel and is refused at back.
        Beneath created = openBeneath(sealed.root, relative, O_WRONLY | O_CREAT | O_EXCL, 0666, GetParam());
        EXPECT_FALSE(created.descriptor.valid()) << relative;
        EXPECT_EQ(created.error, EEXIST) << relative;
    }
    // Following "dangling" would have made this file.
    EXPECT_FALSE(sealed.top.exists("drive/missing"));
    EXPECT_EQ(sealed.top.read("drive/file.txt"), "file");
    EXPECT_EQ(sealed.top.read("outside/secret.txt"), "outside");
    // The last two go through a folder link to a new name in games, so links on the way do not
    // hinder an exclusive create.
    for (const char* relative : {"fresh.txt", "rel/fresh.txt", "abs/other.txt"}) {
        Beneath created = openBeneath(sealed.root, relative, O_WRONLY | O_CREAT | O_EXCL, 0666, GetParam());
        EXPECT_TRUE(created.descriptor.valid()) << relative;
    }
    EXPECT_TRUE(sealed.top.exists("drive/fresh.txt"));
    EXPECT_TRUE(sealed.top.exists("drive/games/fresh.txt"));
    EXPECT_TRUE(sealed.top.exists("drive/games/other.txt"));
}

TEST_P(OpenBeneath, ALinkSwappedToAndFroNeverOpensOutside) {
    sealed.top.write("drive/inner/secret.txt", "inside");
    std::filesystem::create_symlink("inner", sealed.top.at("drive/toInner"));
    std::filesystem::create_symlink(sealed.real + "/outside", sealed.top.at("drive/toOutside"));
    // "swing" exists before the thread starts, so the first openings already find a link.
    std::filesystem::create_symlink("inner", sealed.top.at("drive/swing"));
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        // Each rename puts the other link in place of "swing" at once.
        for (int i = 0; !done; ++i) {
            // Even turns prepare the outside link and odd turns the inner one. The rename takes
            // the prepared name away, so it is free again when its turn returns.
            std::string next = sealed.top.at(i % 2 == 0 ? "drive/next" : "drive/next2");
            std::filesystem::create_symlink(i % 2 == 0 ? sealed.real + "/outside" : std::string("inner"), next);
            // Renaming over "swing" replaces it in one step. Removing and remaking it would leave
            // moments without a link, and ENOENT would then be a rightful answer.
            std::rename(next.c_str(), sealed.top.at("drive/swing").c_str());
        }
    });
    int inside = 0;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string got = sealed.contentsOf("swing/secret.txt", GetParam());
        if (got == "inside") {
            ++inside;
        } else {
            // EXPECT lets the loop go on to the join. An ASSERT would return from the test with
            // the thread still joinable, and destroying such a thread ends the program.
            EXPECT_EQ(got, "EXDEV");
            ++refused;
        }
    }
    // The flag must be set before the join, since the thread's loop has no other end.
    done = true;
    swapper.join();
    // How often each outcome comes depends on the scheduling, so the sum is compared.
    EXPECT_EQ(inside + refused, 3000);
}

// Runs every TEST_P above once per way, with wayName's text as the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Ways, OpenBeneath, ::testing::ValuesIn(bothWays), wayName);

TEST(SealedRoot, RefusesARootThatIsNoFolder) {
    TempFolder top;
    top.write("plain", "p");
    SealedRoot root;
    EXPECT_EQ(openSealedRoot(top.at("plain"), root), ENOTDIR);
    EXPECT_EQ(openSealedRoot(top.at("missing"), root), ENOENT);
    // Neither failed call may leave a usable descriptor behind in the caller's root.
    EXPECT_FALSE(root.descriptor.valid());
}

}  // namespace
}  // namespace platform
