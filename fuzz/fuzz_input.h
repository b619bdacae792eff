#pragma once
// The fuzz bytes taken apart into the values of one case: single bytes and
// pieces of text, each piece led by its length byte, so that the fuzzer can
// grow or shrink one value without shifting the others. Past the end every
// value is zero or empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace raken::fuzz {

struct FuzzInput {
    std::string_view bytes;
    std::size_t at = 0;
};

inline std::uint8_t takeByte(FuzzInput& input) {
    return input.at < input.bytes.size() ? static_cast<std::uint8_t>(input.bytes[input.at++]) : 0;
}

// A piece of at most 255 bytes: its length byte, then the bytes.
inline std::string takePiece(FuzzInput& input) {
    std::size_t length = takeByte(input);
    length = std::min(length, input.bytes.size() - input.at);
    std::string piece(input.bytes.substr(input.at, length));
    input.at += length;
    return piece;
}

// Everything not taken yet.
inline std::string_view takeRest(FuzzInput& input) {
    std::string_view rest = input.bytes.substr(input.at);
    input.at = input.bytes.size();
    return rest;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace raken::fuzz
