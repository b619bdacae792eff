#pragma once
// A FIFO whose other end the test holds, so that a program that reads or
// writes it waits there for as long as the test wants: a hold by
// construction, on any machine, however fast or loaded. The program under
// test opens the FIFO by its name (a catalog, a listing); the test opens its
// own end without blocking and sees from it what the program did:
//
//   HeldFifo catalog(work.at("raken/BIG.cat"));
//   PtyRun run(options);
//   ...answers...
//   ASSERT_TRUE(feedReading(run, catalog, wholeCatalog));  // one lookup, whole
//   ASSERT_TRUE(holdInReading(run, catalog, "Q1"));        // the next one, held
//   ASSERT_TRUE(run.sendSignal(SIGTERM));                   // during the pass
//
// Reading holds need no right to trace the program: the test sees its end
// of the FIFO opened by the program and the bytes it wrote taken. Where the
// system lets the test see system calls (process_watch.h), a hold also waits
// until the program is blocked in its read.

#include "tests/terminal/pty_harness.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tests::terminal {

class HeldFifo {
public:
    // Makes the FIFO at the path (which must not exist); throws when it cannot.
    explicit HeldFifo(std::string path);
    // Closes the test's ends; the FIFO itself stays in its folder.
    ~HeldFifo();
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;

    const std::string& path() const { return path_; }

    // The program reads, the test writes.
    // Opens the writing end without blocking: true once a reader has the FIFO
    // open or waits in its opening (which then returns).
    bool openWriting();
    // Puts a new FIFO in this one's place: the ends that the test and the
    // program hold stay with the old one, and the program's next opening by
    // name waits for the test again, however soon it comes.
    void renew();
    // Writes all the bytes, calling whileFull while the pipe takes no more;
    // false when the reader closed its end first.
    bool write(std::string_view bytes, const std::function<void()>& whileFull);
    // Bytes written and not yet read.
    int unread() const;
    // The reader sees the end of the data once it has read what was written.
    void closeWriting();

    // The program writes, the test reads.
    // Opens the reading end without blocking; a writer waiting in its
    // opening goes on.
    bool openReading();
    // Appends what the pipe holds now, at most the given count; true once
    // every writer has closed it and all was read.
    bool readAvailable(std::string& into, std::size_t most = 8192);
    // Lets the pipe hold about as little as the host allows (a page), so that
    // a writer fills it with a few blocks; the bytes it holds now, or -1.
    int holdLittle();
    // The pipe holds as much as it can: a writer waits for the test to read.
    bool full() const;
    void closeReading();

private:
    std::string path_;
    int writer_ = -1;
    int reader_ = -1;
};

// One whole reading of the FIFO by the program (a catalog lookup, a listing
// read): waits for its opening, renews the FIFO for the opening after it,
// writes the bytes and closes the test's end, so that the reading ends after
// them.
bool feedReading(PtyRun& run, HeldFifo& fifo, std::string_view bytes,
                 std::chrono::milliseconds deadline = defaultDeadline);

// Holds the program inside a reading of the FIFO: as feedReading, but after
// the first bytes the test waits until the program has taken them all, so
// that it waits for more (and, where the system lets the test see it, until
// it is blocked in its read). It stays there until the test writes the rest
// (finishReading) or closes its end.
bool holdInReading(PtyRun& run, HeldFifo& fifo, std::string_view firstBytes,
                   std::chrono::milliseconds deadline = defaultDeadline);

// Ends a held reading: the rest of its bytes, then the end of the data.
bool finishReading(PtyRun& run, HeldFifo& fifo, std::string_view rest);

// Reads, from the test's reading end, all a writer puts into the FIFO until
// every writer has closed it (the program's child writing a listing, or the
// program its standard output).
bool readUntilEnd(PtyRun& run, HeldFifo& fifo, std::string& into,
                  std::chrono::milliseconds deadline = defaultDeadline);

}  // namespace tests::terminal
