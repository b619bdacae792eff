/*
 * Turns the blocks read through a disk handle into lines. next() takes bytes from fetch() until a
 * line end, and fetch() refills the block once it is used up. An end, once met, stays in ended_,
 * so the handle is not read again.
 */
#include "catalog_drafter/bounded_lines.h"

namespace raken::drafter {

namespace {

constexpr int endOfFileMark = 26;

}  // namespace

int BoundedLines::fetch() {
    if (pending_ >= 0) {
        const int byte = pending_;
        pending_ = -1;
        return byte;
    }
    if (ended_) return -1;
    if (position_ == filled_) {
        platform::TransferResult got = disk_.read(handle_, block_);
        if (got.error != platform::DosError::none || got.count == 0) {
            error_ = got.error;
            ended_ = true;
            return -1;
        }
        filled_ = got.count;
        position_ = 0;
    }
    const int byte = block_[position_++];
    if (byte == endOfFileMark) {
        ended_ = true;
        return -1;
    }
    return byte;
}

bool BoundedLines::next(std::string& line) {
    line.clear();
    cut_ = false;
    int byte = fetch();
    if (byte < 0) return false;
    for (; byte >= 0; byte = fetch()) {
        if (byte == '\n') return true;
        if (byte == '\r') {
            const int after = fetch();
            // In CR CR LF the second CR waits here and then ends an empty line of its own.
            if (after >= 0 && after != '\n') pending_ = after;
            return true;
        }
        if (byte == 0) continue;
        if (line.size() < listLineBound) {
            line += static_cast<char>(byte);
        } else {
            // The excess is still consumed, so the next call starts at a real line start.
            cut_ = true;
        }
    }
    return true;
}

}  // namespace raken::drafter
