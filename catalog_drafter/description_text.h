#pragma once
// Description texts as they come from a disc (a FILE_ID.DIZ, the lines of a
// FILES.BBS) made fit for one catalog line: lines joined with one blank,
// runs of blanks folded, ANSI escape sequences and other control bytes
// removed, and a line made only of box drawing or other bytes that are no
// letters dropped, as the frames and rulers of a DIZ are. Bytes of code page
// 437 are kept as they are, accented letters counting as letters.

#include <cstddef>
#include <string>
#include <string_view>

namespace raken::drafter {

// Whether a byte is a letter of code page 437: a-z, A-Z and the accented
// letters (128-154, 160-165, 225).
bool isLetter(unsigned char byte);

// The text of a description file: up to its first byte 26, lines ended by CR,
// LF or CR LF, cleaned and joined as above. At most keep characters are kept
// (the rest is not needed to cut at a word boundary).
std::string cleanedText(std::string_view bytes, std::size_t keep);

// One line cleaned as above (empty when it holds no letter), blanks folded
// only when fold is set, so that a description that stands in the catalog's
// columns keeps its own spacing.
std::string cleanedLine(std::string_view line, bool fold);

// Appends a cleaned piece to a description with one blank between, keeping
// at most keep characters.
void appendPiece(std::string& description, std::string_view piece, std::size_t keep);

// Whether a description says there is none ("No description available",
// "[none]", "N/A"): letters compared without regard to case, everything else
// passed over.
bool isPlaceholder(std::string_view description);

}  // namespace raken::drafter
