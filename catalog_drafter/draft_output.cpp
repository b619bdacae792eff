#include "catalog_drafter/draft_output.h"

namespace raken::drafter {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

}  // namespace

void BlockWriter::add(std::string_view bytes) {
    block_ += bytes;
    if (block_.size() >= blockSize) flush();
}

void BlockWriter::flush() {
    if (block_.empty()) return;
    // Cleared first: a failing out is not asked again for the same bytes.
    const std::string block = std::move(block_);
    block_.clear();
    block_.reserve(blockSize);
    out_(block);
}

}  // namespace raken::drafter
