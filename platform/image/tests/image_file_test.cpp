// Image files on the real host: what opening a path that is no readable
// regular file gives, and reads checked against the file's size; the host's
// refusals injected at the host-call table where the host cannot be made to
// give them.

#include "platform/image/image_file.h"
#include "platform/testing/host_faults.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform::image {
namespace {

using raken::tests::TempFolder;
using testing::HostCall;
using testing::HostFault;
using testing::HostFaults;

// Two kinds of failure are kept apart: a path that leads to nothing gives driveNotReady, even when
// a plain file stands where a folder is needed, while a path that exists but is a folder, pipe or
// device gives unknownMedium.
TEST(OpenImageFile, TellsAMissingFileFromOneThatIsNoImage) {
    TempFolder folder;
    folder.write("plain", "bytes");
    folder.makeFolder("folder");
    // Must succeed before the cases run: without the pipe its path would be a missing one and give
    // driveNotReady instead.
    ASSERT_EQ(mkfifo(folder.at("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        DosError error;
    } cases[] = {
        {folder.at("plain"), DosError::none},
        {folder.at("missing"), DosError::driveNotReady},
        {folder.at("missing/deeper"), DosError::driveNotReady},
        {folder.at("plain/deeper"), DosError::driveNotReady},
        {folder.at("folder"), DosError::unknownMedium},
        {folder.at("fifo"), DosError::unknownMedium},  // and the opening does not wait for a writer
        {"/dev/null", DosError::unknownMedium},
    };
    for (const auto& c : cases) {
        OpenedImageFile opened = openImageFile(c.path);
        EXPECT_EQ(opened.error, c.error) << c.path;
        // The file is set exactly when the error is none, so a caller may test either one.
        EXPECT_EQ(opened.file != nullptr, c.error == DosError::none) << c.path;
    }
}

TEST(OpenImageFile, AFileThatCannotBeReadIsADriveThatIsNotReady) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which reads every file whatever its mode";
    TempFolder folder;
    folder.write("locked", "bytes");
    // Mode 0 takes the read right from the owner too. The folder stays open to us, so the path is
    // still found and it is the opening itself that is refused.
    ASSERT_EQ(chmod(folder.at("locked").c_str(), 0), 0);
    EXPECT_EQ(openImageFile(folder.at("locked")).error, DosError::driveNotReady);
}

// What the host refuses is told apart as for any drive: a file the host will
// not open for us is a drive that is not ready, as a missing one is.
TEST(OpenImageFile, GivesTheRefusalOfTheHost) {
    TempFolder folder;
    folder.write("image", "0123456789");
    // The file exists and can be read, so each error here comes from the injected fault alone. An
    // EINTR from open is handed on as interrupted, unlike one from pread, which is retried.
    const struct {
        HostCall call;
        int error;
        DosError expected;
    } cases[] = {
        {HostCall::open, EACCES, DosError::driveNotReady}, {HostCall::open, EPERM, DosError::driveNotReady},
        {HostCall::open, EMFILE, DosError::noFreeHandle},  {HostCall::open, EIO, DosError::deviceFailure},
        {HostCall::open, EINTR, DosError::interrupted},  {HostCall::fstat, EIO, DosError::deviceFailure},
        {HostCall::fstat, EAGAIN, DosError::lackOfMemory},
    };
    for (const auto& c : cases) {
        // Made anew in each turn, so that hits() counts for this case alone.
        HostFaults faults({{.call = c.call, .error = c.error, .name = "image"}});
        OpenedImageFile opened = openImageFile(folder.at("image"));
        EXPECT_EQ(opened.error, c.expected) << static_cast<int>(c.call) << " " << c.error;
        // Shows that the fault was really met; together with the error above, it also shows that a
        // refused call is not tried again.
        EXPECT_EQ(faults.hits(), 1);
    }
}

// A read the host refuses is a refusal; a short or interrupted one goes on.
TEST(ReadImageBytes, GivesTheRefusalOfTheHostAndGoesOnAfterShortReads) {
    TempFolder folder;
    folder.write("image", "0123456789");
    // Opened before a fault is set and shared by the cases. That works because pread takes its own
    // offset and leaves no file position behind for the next case.
    OpenedImageFile opened = openImageFile(folder.at("image"));
    ASSERT_EQ(opened.error, DosError::none);
    // An error of 0 with shortTo lets the call succeed with fewer bytes than asked. In
    // failingFromTheSecond the first pread gives 2 of the 10 bytes and the next one EIO: a part
    // already read does not turn the failure into success.
    const struct {
        const char* name;
        std::vector<HostFault> faults;
        DosError expected;
    } cases[] = {
        {"failing", {{.call = HostCall::pread, .error = EIO, .name = "image"}}, DosError::deviceFailure},
        {"failingFromTheSecond",
         {{.call = HostCall::pread, .error = 0, .times = 1, .shortTo = 2, .name = "image"},
          {.call = HostCall::pread, .error = EIO, .nth = 2, .times = 0, .name = "image"}},
         DosError::deviceFailure},
        {"interrupted", {{.call = HostCall::pread, .error = EINTR, .times = 5, .name = "image"}}, DosError::none},
        {"short", {{.call = HostCall::pread, .error = 0, .times = 0, .shortTo = 1, .name = "image"}}, DosError::none},
    };
    for (const auto& c : cases) {
        // A fresh zeroed buffer, so bytes left by an earlier case cannot pass for this one's.
        std::vector<std::uint8_t> into(10);
        HostFaults faults(c.faults);
        EXPECT_EQ(readImageBytes(*opened.file, 0, into), c.expected) << c.name;
        if (c.expected == DosError::none) {
            EXPECT_EQ(std::string(into.begin(), into.end()), "0123456789") << c.name;
        }
        // Without this the cases that expect none would also pass if the fault never took effect.
        // The exact count is left open, as it depends on how the read splits its calls.
        EXPECT_GT(faults.hits(), 0) << c.name;
    }
}

TEST(ReadImageBytes, ReadsOnlyRangesInsideTheFile) {
    TempFolder folder;
    folder.write("image", "0123456789");
    OpenedImageFile opened = openImageFile(folder.at("image"));
    ASSERT_EQ(opened.error, DosError::none);
    EXPECT_EQ(opened.file->size, 10u);
    // A range is inside when its offset is at most the size and its length at most what remains:
    // 10+0 is allowed at the very end, 11+0 is not. UINT64_MAX+1 wraps to 0, so a check that
    // simply added the two would let that row through.
    const struct {
        std::uint64_t offset;
        std::size_t length;
        DosError error;
        const char* bytes;
    } cases[] = {
        {0, 10, DosError::none, "0123456789"},
        {3, 4, DosError::none, "3456"},
        {9, 1, DosError::none, "9"},
        {10, 0, DosError::none, ""},
        {0, 11, DosError::unknownMedium, ""},
        {10, 1, DosError::unknownMedium, ""},
        {11, 0, DosError::unknownMedium, ""},
        {UINT64_MAX, 1, DosError::unknownMedium, ""},
        {1, SIZE_MAX, DosError::unknownMedium, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> into(c.length == SIZE_MAX ? 0 : c.length);
        // The SIZE_MAX row cannot be allocated, so its span claims a huge length with no memory
        // behind it. The read has to refuse from the numbers alone, before it touches a byte.
        std::span<std::uint8_t> span =
            c.length == SIZE_MAX ? std::span<std::uint8_t>(into.data(), SIZE_MAX / 2) : std::span<std::uint8_t>(into);
        EXPECT_EQ(readImageBytes(*opened.file, c.offset, span), c.error) << c.offset << "+" << c.length;
        if (c.error == DosError::none) {
            EXPECT_EQ(std::string(into.begin(), into.end()), c.bytes);
        }
    }
}

TEST(ReadImageBytes, AFileCutShorterAfterOpeningIsAnUnreadableMedium) {
    TempFolder folder;
    folder.write("image", std::string(4096, 'x'));
    OpenedImageFile opened = openImageFile(folder.at("image"));
    ASSERT_EQ(opened.error, DosError::none);
    // The size of the opened file was 4096, so the 2048 bytes asked for next lie inside it, yet
    // only 1000 are left on the host. Reaching the end early has to give an error, not a buffer
    // filled in part.
    ASSERT_EQ(truncate(folder.at("image").c_str(), 1000), 0);
    std::vector<std::uint8_t> into(2048);
    EXPECT_EQ(readImageBytes(*opened.file, 0, into), DosError::unknownMedium);
    // The failure does not stick to the opened file: 500 bytes still lie within the 1000 that
    // remain.
    into.resize(500);
    EXPECT_EQ(readImageBytes(*opened.file, 0, into), DosError::none);
}

}  // namespace
}  // namespace platform::image
