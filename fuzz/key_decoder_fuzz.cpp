// The terminal key decoder on any bytes, however the reads cut them: every key
// is a character key 1..255 or an extended key, nothing is left pending after
// the Esc timeout, and the keys are the same whether the bytes come whole, cut
// at one place chosen by the first fuzz byte, or one byte per read.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/key_decoder.h"

#include <span>
#include <vector>

namespace raken::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::vector<platform::KeyEvent> decodeInReads(const std::vector<Bytes>& reads) {
    platform::KeyDecoder decoder;
    std::vector<platform::KeyEvent> keys;
    for (Bytes read : reads) platform::decodeBytes(decoder, read, keys);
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

    const std::vector<platform::KeyEvent> whole = decodeInReads({bytes});
    for (const platform::KeyEvent& key : whole) {
        bool character = key.kind == platform::KeyEvent::Kind::character && key.code >= 1;
        require(character || key.kind == platform::KeyEvent::Kind::extended,
                "a character key 1..255 or an extended key");
    }
    require(sameKeys(whole, decodeInReads({bytes.first(cut), bytes.subspan(cut)})), "a cut read gives the same keys");
    std::vector<Bytes> oneByteReads;
    for (std::size_t i = 0; i < bytes.size(); ++i) oneByteReads.push_back(bytes.subspan(i, 1));
    require(sameKeys(whole, decodeInReads(oneByteReads)), "one byte per read gives the same keys");
    require(sameKeys(whole, platform::decodeBurst(bytes)), "a burst gives the keys of a whole read");
    return 0;
}
