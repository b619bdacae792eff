// The preview's disk over the host disk of a real folder: every opening for
// reading, the loggers' own included, takes a regular file alone and ends the
// preview at once at anything else, whatever its status said before; the
// listing file's name stands for the captured listing, and whatever stands
// at that name is never opened.

#include "platform/disk/host_disk.h"
#include "preview/listing_disk.h"
#include "preview/run_stop.h"
#include "tests/support/fifos_and_sockets.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>

namespace raken::preview {
namespace {

using platform::Access;
using platform::DosError;
using raken::tests::FifoDeadline;
using raken::tests::TempFolder;

std::string readAll(platform::Disk& disk, int handle) {
    std::string text;
    std::array<std::uint8_t, 64> buffer{};
    for (platform::TransferResult got; (got = disk.read(handle, buffer)).count > 0;) {
        text.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.count));
    }
    disk.close(handle);
    return text;
}

struct Folder {
    TempFolder folder;
    platform::DriveMap drives;
    std::unique_ptr<platform::Disk> host;
    Folder() {
        drives.roots['C' - 'A'] = folder.path();
        drives.currentDrive = 'C';
        drives.currentDirectory = "\\";
        host = platform::makeHostDrives(drives);
    }
};

TEST(ListingDisk, EndsThePreviewAtOnceAtAFifoItWouldReadAndReadsAFile) {
    Folder at;
    at.folder.write("GAM.CAT", "a row\r\n");
    ListingDisk disk(*at.host);
    // A FIFO where a catalog was: the loggers' own opening meets it too.
    FifoDeadline fifo(at.folder.at("PIPE.CAT"));
    try {
        disk.open("C:\\PIPE.CAT", Access::read);
        ADD_FAILURE() << "the FIFO was opened";
    } catch (const PreviewFailure& failure) {
        EXPECT_NE(failure.message.find("C:\\PIPE.CAT is no regular file now"), std::string::npos) << failure.message;
        EXPECT_EQ(failure.exitStatus, 2);
    }
    EXPECT_FALSE(fifo.letAReaderGo()) << "the opening waited for the FIFO's writer";
    EXPECT_THROW(disk.openRegular("C:\\CON"), PreviewFailure);

    const platform::HandleResult catalog = disk.open("C:\\GAM.CAT", Access::read);
    ASSERT_EQ(catalog.error, DosError::none);
    EXPECT_EQ(readAll(disk, catalog.handle), "a row\r\n");
    EXPECT_EQ(disk.open("C:\\MISSING.CAT", Access::read).error, DosError::fileNotFound);
}

TEST(ListingDisk, ServesTheCapturedListingWhereAFifoStandsWithoutOpeningIt) {
    Folder at;
    ListingDisk disk(*at.host);
    FifoDeadline fifo(at.folder.at("GAMES.DIR"));
    disk.serve("C:\\GAMES.DIR", "the listing\r\n");
    const platform::HandleResult served = disk.open("C:\\GAMES.DIR", Access::read);
    ASSERT_EQ(served.error, DosError::none);
    EXPECT_EQ(readAll(disk, served.handle), "the listing\r\n");
    EXPECT_FALSE(fifo.letAReaderGo());
}

}  // namespace
}  // namespace raken::preview
