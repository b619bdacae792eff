#pragma once
// The one place where bytes cross a host file descriptor: reads and writes
// that go on after an interrupted call and after a short transfer, and stop
// with the count done so far and the errno of the call that failed.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct HostTransfer {
    std::size_t count = 0;  // bytes moved
    int hostErrno = 0;      // 0, or why the transfer stopped before its end
};

// Reads until the span is full or the end of the data. A character device
// (wholeSpan false) gives what one read delivers, so that a line typed at the
// terminal is not held back until more lines fill the span. A read that a
// signal interrupts stops with EINTR and the bytes that came before it: a
// read that blocks (a FIFO) must not keep a stop from being carried out or a
// run from ending, so the caller serves the signal and reads the rest.
HostTransfer readFully(int descriptor, std::span<std::uint8_t> into, bool wholeSpan = true);

// Reads from a byte offset of a file, without moving the descriptor's own
// position, until the span is full or the end of the file.
HostTransfer readFullyAt(int descriptor, std::uint64_t offset, std::span<std::uint8_t> into);

// Writes the whole span; a disk that takes nothing more gives ENOSPC, a file
// at the host's size limit EFBIG. On a descriptor that does not block, it
// waits for room instead of giving EAGAIN. An interrupted call is made again,
// unless stopWhenInterrupted: then the write stops with EINTR and the count
// written before it, as a read does, so that a write that blocks (a FIFO
// nobody reads) keeps no stop from being carried out and no run from ending;
// the caller serves the signal and writes the rest.
HostTransfer writeFully(int descriptor, std::span<const std::uint8_t> bytes, bool stopWhenInterrupted = false);

}  // namespace platform
