// libarchive loaded on demand: by its soname every function resolves and an
// archive reader can be made; by a name no library has, nothing is loaded
// and the failure says which.

#include "platform/libarchive/archive_library.h"

#include <gtest/gtest.h>

namespace platform::libarchive {
namespace {

TEST(ArchiveLibrary, LoadsLibarchiveByItsSonameOrSaysWhyNot) {
    ArchiveLibrary library;
    ASSERT_TRUE(library.loaded()) << library.failure();
    struct archive* reader = library.readNew();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(library.supportZipStreamable(reader), ARCHIVE_OK);
    EXPECT_EQ(library.readFree(reader), ARCHIVE_OK);

    ArchiveLibrary absent("libraken-absent.so.0");
    EXPECT_FALSE(absent.loaded());
    EXPECT_NE(absent.failure().find("libraken-absent.so.0"), std::string::npos) << absent.failure();
    EXPECT_EQ(absent.readNew, nullptr);
}

}  // namespace
}  // namespace platform::libarchive
