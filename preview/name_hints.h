#pragma once
// Hints for a listed file that no catalog line could match: catalog names that
// differ from its name only in '-' against '_', or only in letter case. They
// are told to the operator and never applied.

#include <string_view>

namespace raken::preview {

// Equal when every '-' and '_' may stand for the other, and different in at
// least one of them; letter case counts unless ignoreCase.
bool differsOnlyInDashes(std::string_view listed, std::string_view cataloged, bool ignoreCase);

// Equal without regard to letter case, and not equal with it.
bool differsOnlyInCase(std::string_view listed, std::string_view cataloged);

// Whether the name holds a point: a catalog name that names a file.
bool namesAFile(std::string_view name);

// Whether the listing line is a folder's: DIR shows "<DIR>" in place of a size.
bool isFolderLine(std::string_view listingLine);

}  // namespace raken::preview
