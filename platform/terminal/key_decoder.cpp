#include "platform/terminal/key_decoder.h"

#include "platform/dos/cp437.h"

#include <array>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr std::uint8_t escape = 0x1B;
// Longer than any key a terminal sends; past it a sequence is skipped to its end.
constexpr std::size_t longestKept = 64;

KeyEvent character(std::uint8_t byte) { return {KeyEvent::Kind::character, byte}; }
KeyEvent extendedKey(std::uint8_t code) { return {KeyEvent::Kind::extended, code}; }
KeyEvent meaningless() { return extendedKey(extended::none); }

// The PC codes of one key alone and with each modifier. Alt wins over Ctrl
// and Ctrl over Shift, as on the PC keyboard.
struct PcKey {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

constexpr PcKey upKey{extended::up, extended::up, extended::ctrlUp, extended::altUp};
constexpr PcKey downKey{extended::down, extended::down, extended::ctrlDown, extended::altDown};
constexpr PcKey leftKey{extended::left, extended::left, extended::ctrlLeft, extended::altLeft};
constexpr PcKey rightKey{extended::right, extended::right, extended::ctrlRight, extended::altRight};
constexpr PcKey homeKey{extended::home, extended::home, extended::ctrlHome, extended::altHome};
constexpr PcKey endKey{extended::end, extended::end, extended::ctrlEnd, extended::altEnd};
constexpr PcKey pageUpKey{extended::pageUp, extended::pageUp, extended::ctrlPageUp, extended::altPageUp};
constexpr PcKey pageDownKey{extended::pageDown, extended::pageDown, extended::ctrlPageDown, extended::altPageDown};
constexpr PcKey insertKey{extended::insert, extended::insert, extended::ctrlInsert, extended::altInsert};
constexpr PcKey deleteKey{extended::del, extended::del, extended::ctrlDel, extended::altDel};
constexpr PcKey centerKey{extended::keypadCenter, extended::keypadCenter, extended::none, extended::none};
constexpr PcKey backTabKey{extended::shiftTab, extended::shiftTab, extended::ctrlTab, extended::altTab};

constexpr PcKey functionKey(int number) {
    if (number == 11) return {extended::f11, extended::shiftF11, extended::ctrlF11, extended::altF11};
    if (number == 12) return {extended::f12, extended::shiftF12, extended::ctrlF12, extended::altF12};
    const auto offset = static_cast<std::uint8_t>(number - 1);
    return {static_cast<std::uint8_t>(extended::f1 + offset), static_cast<std::uint8_t>(extended::shiftF1 + offset),
            static_cast<std::uint8_t>(extended::ctrlF1 + offset), static_cast<std::uint8_t>(extended::altF1 + offset)};
}

// The xterm modifier parameter is 1 plus the bits Shift 1, Alt 2, Ctrl 4 and
// Meta 8; Meta counts as Alt.
KeyEvent withModifier(const PcKey& key, int modifierParameter) {
    if (modifierParameter < 1 || modifierParameter > 16) return meaningless();
    const int bits = modifierParameter - 1;
    if (bits & (2 | 8)) return extendedKey(key.alt);
    if (bits & 4) return extendedKey(key.ctrl);
    if (bits & 1) return extendedKey(key.shift);
    return extendedKey(key.plain);
}

// What ESC and one ASCII byte mean: Alt with that key.
KeyEvent altWith(std::uint8_t byte) {
    static constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint8_t rowStarts[] = {extended::altQ, extended::altA, extended::altZ};
    const std::uint8_t lower = (byte >= 'A' && byte <= 'Z') ? static_cast<std::uint8_t>(byte + 32) : byte;
    for (std::size_t row = 0; row < 3; ++row) {
        const auto at = rows[row].find(static_cast<char>(lower));
        if (at != std::string_view::npos) return extendedKey(static_cast<std::uint8_t>(rowStarts[row] + at));
    }
    if (byte >= '1' && byte <= '9') return extendedKey(static_cast<std::uint8_t>(extended::alt1 + (byte - '1')));
    switch (byte) {
    case '0': return extendedKey(static_cast<std::uint8_t>(extended::alt1 + 9));
    case '-': return extendedKey(extended::altMinus);
    case '=': return extendedKey(extended::altEquals);
    case '\r': return extendedKey(extended::altEnter);
    case '\t': return extendedKey(extended::altTab);
    case 8:
    case 127: return extendedKey(extended::altBackspace);
    case escape: return extendedKey(extended::altEscape);
    default: return meaningless();
    }
}

// One step of decoding at the front of the pending bytes.
struct Step {
    enum class Outcome : std::uint8_t { key, incomplete, tooLong };
    Outcome outcome = Outcome::key;
    std::size_t length = 0;
    KeyEvent key{};
};

Step keyOf(std::size_t length, KeyEvent key) { return {Step::Outcome::key, length, key}; }

// Not complete yet: wait for more bytes, unless the wait is over, in which
// case the bytes so far are one key.
Step cutShort(std::string_view bytes, bool atTimeout, KeyEvent keyAtTimeout) {
    if (atTimeout) return keyOf(bytes.size(), keyAtTimeout);
    if (bytes.size() > longestKept) return {Step::Outcome::tooLong, bytes.size(), meaningless()};
    return {Step::Outcome::incomplete, 0, {}};
}

bool within(std::uint8_t byte, std::uint8_t low, std::uint8_t high) { return byte >= low && byte <= high; }
std::uint8_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// How far the rest of a sequence reaches from at: its parameter and
// intermediate bytes, and its final byte when one comes; ended is false when
// the bytes run out before a byte that ends it.
struct SequenceSkip {
    std::size_t at = 0;
    bool ended = false;
};

SequenceSkip skipToSequenceEnd(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && within(byteAt(bytes, at), 0x20, 0x3F)) ++at;
    if (at == bytes.size()) return {at, false};
    if (within(byteAt(bytes, at), 0x40, 0x7E)) ++at;
    return {at, true};
}

// A sequence whose body runs on past longestKept, seen whole: what reading it
// in pieces does (one key without meaning, the rest skipped up to and with its
// final byte) done at once, so that the keys never depend on how the reads cut
// the bytes. at is the first byte behind the part already taken.
Step skippedWhole(std::string_view bytes, std::size_t at, bool atTimeout) {
    const SequenceSkip skip = skipToSequenceEnd(bytes, at);
    if (skip.ended || atTimeout) return keyOf(skip.at, meaningless());
    return {Step::Outcome::tooLong, skip.at, meaningless()};
}

// The numeric parameters of a control sequence; none when they are not plain
// numbers separated by semicolons. An empty parameter is 0, "not given".
std::optional<std::vector<int>> numbersOf(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (numbers.back() > 9999) return std::nullopt;
            numbers.back() = numbers.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

std::optional<PcKey> tildeKey(int number) {
    switch (number) {
    case 1:
    case 7: return homeKey;
    case 2: return insertKey;
    case 3: return deleteKey;
    case 4:
    case 8: return endKey;
    case 5: return pageUpKey;
    case 6: return pageDownKey;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return functionKey(number - 11);
    case 23:
    case 24: return functionKey(number - 12);
    default: return std::nullopt;
    }
}

// Keys named by the final letter of CSI 1;m x or SS3 x.
std::optional<PcKey> letterKey(std::uint8_t final) {
    switch (final) {
    case 'A': return upKey;
    case 'B': return downKey;
    case 'C': return rightKey;
    case 'D': return leftKey;
    case 'E': return centerKey;
    case 'F': return endKey;
    case 'H': return homeKey;
    case 'P': return functionKey(1);
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    case 'Z': return backTabKey;
    default: return std::nullopt;
    }
}

// The key of a complete control sequence CSI parameters intermediates final.
KeyEvent controlSequenceKey(std::string_view parameters, bool hasIntermediates, std::uint8_t final) {
    if (hasIntermediates) return meaningless();
    const auto numbers = numbersOf(parameters);
    if (!numbers || numbers->size() > 2) return meaningless();
    const int first = (*numbers)[0];
    const int modifier = numbers->size() > 1 ? (*numbers)[1] : 1;
    if (final == '~') {
        const auto key = tildeKey(first);
        return key ? withModifier(*key, modifier) : meaningless();
    }
    // A letter key carries the parameter 1 when it has a modifier; anything
    // else (a cursor position report, CSI row;col R) is no key.
    if (first > 1) return meaningless();
    const auto key = letterKey(final);
    return key ? withModifier(*key, modifier) : meaningless();
}

Step decodeKey(std::string_view bytes, bool atTimeout);

// UTF-8: one character, turned into its code page 437 byte. Invalid bytes end
// the character where they stand, as the longest valid start of it.
Step decodeUtf8(std::string_view bytes, bool atTimeout) {
    const std::uint8_t lead = byteAt(bytes, 0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (within(lead, 0xC2, 0xDF)) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (within(lead, 0xE0, 0xEF)) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (within(lead, 0xF0, 0xF4)) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return keyOf(1, meaningless());
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (at >= bytes.size()) return cutShort(bytes, atTimeout, meaningless());
        const std::uint8_t next = byteAt(bytes, at);
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (at == 1) {
            // Overlong forms, surrogates and code points past U+10FFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (!within(next, low, high)) return keyOf(at, meaningless());
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const auto byte = cp437::byteOf(codePoint);
    return keyOf(length, byte ? character(*byte) : meaningless());
}

// CSI: ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E),
// and the Linux console's function keys ESC [ [ A..E.
Step decodeControlSequence(std::string_view bytes, bool atTimeout) {
    if (bytes.size() == 2) return cutShort(bytes, atTimeout, altWith('['));
    if (bytes[2] == '[') {
        if (bytes.size() == 3) return cutShort(bytes, atTimeout, meaningless());
        const std::uint8_t final = byteAt(bytes, 3);
        if (within(final, 'A', 'E')) return keyOf(4, extendedKey(functionKey(final - 'A' + 1).plain));
        return within(final, 0x20, 0x7E) ? keyOf(4, meaningless()) : keyOf(3, meaningless());
    }
    std::size_t at = 2;
    std::size_t parametersEnd = std::string_view::npos;
    while (at < bytes.size() && within(byteAt(bytes, at), 0x20, 0x3F)) {
        if (byteAt(bytes, at) <= 0x2F && parametersEnd == std::string_view::npos) parametersEnd = at;
        ++at;
    }
    if (at == bytes.size()) return cutShort(bytes, atTimeout, meaningless());
    if (at > longestKept) return skippedWhole(bytes, at, atTimeout);
    const std::uint8_t final = byteAt(bytes, at);
    // A byte that cannot belong to the sequence cuts it; that byte is a key of its own.
    if (!within(final, 0x40, 0x7E)) return keyOf(at, meaningless());
    const bool hasIntermediates = parametersEnd != std::string_view::npos;
    const std::size_t end = hasIntermediates ? parametersEnd : at;
    return keyOf(at + 1, controlSequenceKey(bytes.substr(2, end - 2), hasIntermediates, final));
}

// SS3: ESC O, an optional modifier digit string, and a final letter; the keys
// of the keypad in application mode give their characters.
Step decodeSingleShift(std::string_view bytes, bool atTimeout) {
    if (bytes.size() == 2) return cutShort(bytes, atTimeout, altWith('O'));
    std::size_t at = 2;
    int modifier = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        if (modifier < 100) modifier = modifier * 10 + (bytes[at] - '0');
        ++at;
    }
    if (at == bytes.size()) return cutShort(bytes, atTimeout, meaningless());
    if (at > longestKept) return skippedWhole(bytes, at, atTimeout);
    const std::uint8_t final = byteAt(bytes, at);
    if (at == 2 && !within(final, 0x40, 0x7E)) return keyOf(2, altWith('O'));
    if (!within(final, 0x40, 0x7E)) return keyOf(at, meaningless());
    if (final == 'M') return keyOf(at + 1, character('\r'));
    if (within(final, 'p', 'y')) return keyOf(at + 1, character(static_cast<std::uint8_t>('0' + (final - 'p'))));
    static constexpr std::string_view keypadSigns = "j*k+m-n.o/X=";
    for (std::size_t sign = 0; sign < keypadSigns.size(); sign += 2) {
        if (final == static_cast<std::uint8_t>(keypadSigns[sign])) {
            return keyOf(at + 1, character(static_cast<std::uint8_t>(keypadSigns[sign + 1])));
        }
    }
    const auto key = letterKey(final);
    if (!key) return keyOf(at + 1, meaningless());
    return keyOf(at + 1, withModifier(*key, modifier == 0 ? 1 : modifier));
}

// ESC and what follows it: a control sequence, or Alt with the next key.
Step decodeEscape(std::string_view bytes, bool atTimeout) {
    if (bytes.size() == 1) return cutShort(bytes, atTimeout, character(escape));
    const std::uint8_t next = byteAt(bytes, 1);
    if (next == '[') return decodeControlSequence(bytes, atTimeout);
    if (next == 'O') return decodeSingleShift(bytes, atTimeout);
    if (next == escape || next >= 0x80) {
        // Alt with a key of several bytes: a sequence or a character. The PC
        // has a code only for Alt-Esc among them.
        const Step inner = decodeKey(bytes.substr(1), atTimeout);
        if (inner.outcome != Step::Outcome::key) return inner;
        const bool lone = inner.length == 1 && inner.key.kind == KeyEvent::Kind::character && inner.key.code == escape;
        return keyOf(inner.length + 1, lone ? extendedKey(extended::altEscape) : meaningless());
    }
    return keyOf(2, altWith(next));
}

Step decodeKey(std::string_view bytes, bool atTimeout) {
    const std::uint8_t first = byteAt(bytes, 0);
    if (first == escape) return decodeEscape(bytes, atTimeout);
    // Backspace sends 127 and Ctrl-H 8: both are the DOS Backspace.
    if (first == 127 || first == 8) return keyOf(1, character(8));
    // Ctrl-@ is the PC's Ctrl-2, which delivers no character.
    if (first == 0) return keyOf(1, extendedKey(extended::ctrl2));
    if (first < 0x80) return keyOf(1, character(first));
    return decodeUtf8(bytes, atTimeout);
}

// Drops the rest of an over-long sequence: its parameter and intermediate
// bytes and its final byte.
void skipSequence(KeyDecoder& decoder) {
    if (!decoder.skippingSequence) return;
    const SequenceSkip skip = skipToSequenceEnd(decoder.pending, 0);
    decoder.skippingSequence = !skip.ended;
    decoder.pending.erase(0, skip.at);
}

void decodePending(KeyDecoder& decoder, bool atTimeout, std::vector<KeyEvent>& keys) {
    for (;;) {
        skipSequence(decoder);
        if (decoder.pending.empty()) return;
        const Step step = decodeKey(decoder.pending, atTimeout);
        if (step.outcome == Step::Outcome::incomplete) return;
        keys.push_back(step.key);
        if (step.outcome == Step::Outcome::tooLong) {
            decoder.pending.clear();
            decoder.skippingSequence = true;
        } else {
            decoder.pending.erase(0, step.length);
        }
    }
}

}  // namespace

void decodeBytes(KeyDecoder& decoder, std::span<const std::uint8_t> bytes, std::vector<KeyEvent>& keys) {
    decoder.pending.append(bytes.begin(), bytes.end());
    decodePending(decoder, false, keys);
}

void decodeTimeout(KeyDecoder& decoder, std::vector<KeyEvent>& keys) {
    decoder.skippingSequence = false;
    decodePending(decoder, true, keys);
}

bool decoderPending(const KeyDecoder& decoder) { return !decoder.pending.empty() || decoder.skippingSequence; }

void resetDecoder(KeyDecoder& decoder) {
    decoder.pending.clear();
    decoder.skippingSequence = false;
}

std::vector<KeyEvent> decodeBurst(std::span<const std::uint8_t> bytes) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decodeBytes(decoder, bytes, keys);
    decodeTimeout(decoder, keys);
    return keys;
}

}  // namespace platform
