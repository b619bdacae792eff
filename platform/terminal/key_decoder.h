#pragma once
// The terminal key decoder: the bytes a terminal sends for its keys turned into
// PC key events, with no input or output of its own. A key cut short between
// two reads stays pending until the rest comes or the keyboard says that no
// more came in time (which is how Esc alone differs from a sequence). Any
// control sequence is taken whole, and one that names no PC key becomes a key
// without meaning, never text.

#include "platform/interfaces/keyboard.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct KeyDecoder {
    std::string pending;            // the start of a key whose end has not come
    bool skippingSequence = false;  // inside a control sequence too long to keep
};

// Decodes the bytes behind what is pending and appends the complete keys.
void decodeBytes(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::vector<KeyEvent>& keys);

// No byte came within the Esc timeout: what is pending is taken as it stands
// (a lone ESC is the Esc key, ESC O is Alt-O, a cut sequence or character a
// key without meaning).
void decodeTimeout(KeyDecoder& decoder, std::vector<KeyEvent>& keys);

// Whether a key is waiting for more bytes.
bool decoderPending(const KeyDecoder& decoder);

void resetDecoder(KeyDecoder& decoder);

// The bytes of one burst decoded as if nothing followed them.
std::vector<KeyEvent> decodeBurst(std::span<const std::uint8_t> bytes);

}  // namespace platform
