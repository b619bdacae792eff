// The terminal key decoder on any bytes, however the reads cut them: every key
// is a character key 1..255 or an extended key, nothing is left pending after
// the Esc timeout, and the keys are the same whether the bytes come whole, cut
// at one place chosen by the first fuzz byte, or one byte per read.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <span>
#include <vector>

namespace raken::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The keys of the bytes read in pieces of pieceLength (the last one shorter),
// each piece a read; the pieces are taken in place, not gathered first.
std::vector<platform::KeyEvent> decodeInReads(Bytes bytes, std::size_t pieceLength) {
    platform::KeyDecoder decoder;
    std::vector<platform::KeyEvent> keys;
    for (std::size_t at = 0; at < bytes.size(); at += pieceLength) {
        platform::decodeBytes(decoder, bytes.subspan(at, std::min(pieceLength, bytes.size() - at)), keys);
    }
    platform::decodeTimeout(decoder, keys);
    require(!platform::decoderPending(decoder), "nothing pending after the timeout");
    return keys;
}

// The keys of the bytes read as two reads cut at one place.
std::vector<platform::KeyEvent> decodeCut(Bytes bytes, std::size_t cut) {
    platform::KeyDecoder decoder;
    std::vector<platform::KeyEvent> keys;
    platform::decodeBytes(decoder, bytes.first(cut), keys);
    platform::decodeBytes(decoder, bytes.subspan(cut), keys);
    platform::decodeTimeout(decoder, keys);
    require(!platform::decoderPending(decoder), "nothing pending after the timeout");
    return keys;
}

bool sameKeys(const std::vector<platform::KeyEvent>& a, const std::vector<platform::KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].code != b[i].code) return false;
    }
    return true;
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    if (size == 0) return 0;
    const Bytes bytes(data + 1, size - 1);
    const std::size_t cut = data[0] % (bytes.size() + 1);

    const std::vector<platform::KeyEvent> whole = decodeInReads(bytes, std::max<std::size_t>(bytes.size(), 1));
    for (const platform::KeyEvent& key : whole) {
        bool character = key.kind == platform::KeyEvent::Kind::character && key.code >= 1;
        require(character || key.kind == platform::KeyEvent::Kind::extended,
                "a character key 1..255 or an extended key");
    }
    require(sameKeys(whole, decodeCut(bytes, cut)), "a cut read gives the same keys");
    require(sameKeys(whole, decodeInReads(bytes, 1)), "one byte per read gives the same keys");
    require(sameKeys(whole, platform::decodeBurst(bytes)), "a burst gives the keys of a whole read");
    return 0;
}
