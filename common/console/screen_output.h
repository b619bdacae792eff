#pragma once
// Writing bytes at the console's output position on the screen: printable
// bytes go into cells, control codes move the position, and a line end on row
// 24 scrolls the text window. Column 81 means the line is full; the move to
// the next row waits for the next printable byte.

#include <cstdint>
#include <span>

namespace raken {
struct RunContext;
}

namespace raken::console {

// The bytes that act instead of showing: 7, 9, 10-13, 28-31.
bool isControlCode(std::uint8_t byte);

// Bytes as putChar writes them on the screen; runs of printable bytes on one
// row are drawn in one piece.
void screenPutBytes(RunContext& run, std::span<const std::uint8_t> bytes);

// Bytes shown as their symbols whatever their value, wrapping at column 80.
void screenPutPrintable(RunContext& run, std::span<const std::uint8_t> bytes);

// Column 1 of the next row; on row 24 the window scrolls instead.
void screenNewLine(RunContext& run);

// One row down, the column kept; on row 24 the window scrolls instead.
void screenLineFeed(RunContext& run);

}  // namespace raken::console
