/*
 * Words a refusal from a status lookup made at the call, so the answer can differ from what was
 * refused.
 */
#include "catalog_drafter/not_regular_files.h"

#include "preview/listing_outlook.h"

namespace raken::drafter {

std::string notRegularText(platform::Disk& disk, const std::string& dosPath) {
    const platform::SpecialFile special = disk.status(dosPath).special;
    return special == platform::SpecialFile::none ? "no regular file" : preview::specialWords(special);
}

}  // namespace raken::drafter
