#pragma once
// Code page 437, the PC character set, as Unicode: every byte has one glyph
// (the control bytes 1-31 and 127 show the PC's symbols, byte 0 a blank), and
// a typed character maps back to a byte only in the range 32-255, so that a
// typed symbol never turns into a control key.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::cp437 {

// The code point of the glyph the PC shows for the byte.
char32_t codePointOf(std::uint8_t byte);

// The byte 32-255 whose glyph is the code point; none when the code page has
// no such character or only a control byte shows it (a typed smiley is not
// Ctrl-A).
std::optional<std::uint8_t> byteOf(char32_t codePoint);

// Appends the byte's glyph in UTF-8.
void appendGlyph(std::string& utf8, std::uint8_t byte);

}  // namespace platform::cp437
