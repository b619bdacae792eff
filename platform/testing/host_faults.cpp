// The faulty host-call table: each entry asks the faults in force, then fails
// as a fault says or passes the call on to the host's own, a transfer cut to
// the fault's limit.

#include "platform/testing/host_faults.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace platform::testing {
namespace {

// The faults in force; the table's entries are plain functions and find them here.
HostFaults* active = nullptr;

// The name lookup below goes through this table as well, so it is neither counted as a call nor
// hit by a fault.
const HostCalls& host() { return realHostCalls(); }

// The host file a descriptor is open on, as the kernel names it.
std::string nameOfDescriptor(int descriptor) {
    // The lookup costs a system call of its own, so it is made only when some fault names a file.
    // Otherwise the empty name does, since a fault without a name matches whatever it is given.
    if (active == nullptr || !active->namesMatter()) return {};
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    ssize_t length = host().readlink(link.c_str(), buffer, sizeof buffer);
    // readlink does not end its result with a zero, so the length sets the string's end. A failed
    // lookup gives the empty name, which only faults without a name match.
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string nameOf(const char* path) { return path == nullptr ? std::string() : std::string(path); }

HostFaults::Decision decide(HostCall call, const std::string& name) {
    return active == nullptr ? HostFaults::Decision{} : active->decide(call, name);
}

// Sets errno for a failing call; true when the call fails.
bool failing(const HostFaults::Decision& decision) {
    // errno is left as it was when no error is asked for, so that the host call's own errno
    // reaches the caller.
    if (decision.error == 0) return false;
    errno = decision.error;
    return true;
}

int faultyOpen(const char* path, int flags, mode_t mode) {
    if (failing(decide(HostCall::open, nameOf(path)))) return -1;
    return host().open(path, flags, mode);
}

int faultyOpenat(int folder, const char* path, int flags, mode_t mode) {
    std::string name = nameOf(path);
    // Such a path says nothing of which folder is meant, so a fault that names the folder is
    // matched by the descriptor's path.
    if (name.empty() || name == ".") name = nameOfDescriptor(folder);
    if (failing(decide(HostCall::openat, name))) return -1;
    return host().openat(folder, path, flags, mode);
}

long faultyOpenat2(int folder, const char* path, const open_how* how, std::size_t size) {
    // The path is matched as the caller gave it, without its folder: a call for B.TXT is not hit
    // by a fault named DIR/B.TXT.
    if (failing(decide(HostCall::openat2, nameOf(path)))) return -1;
    return host().openat2(folder, path, how, size);
}

ssize_t faultyRead(int descriptor, void* into, std::size_t count) {
    HostFaults::Decision decision = decide(HostCall::read, nameOfDescriptor(descriptor));
    if (failing(decision)) return -1;
    // Fewer bytes are asked for, not thrown away after the read, so the file position moves only
    // past what the caller gets and the next read goes on from there. A limit of 0 looks like the
    // end of the file.
    return host().read(descriptor, into, std::min(count, decision.limit));
}

ssize_t faultyPread(int descriptor, void* into, std::size_t count, off_t offset) {
    HostFaults::Decision decision = decide(HostCall::pread, nameOfDescriptor(descriptor));
    if (failing(decision)) return -1;
    return host().pread(descriptor, into, std::min(count, decision.limit), offset);
}

ssize_t faultyWrite(int descriptor, const void* bytes, std::size_t count) {
    HostFaults::Decision decision = decide(HostCall::write, nameOfDescriptor(descriptor));
    if (failing(decision)) return -1;
    // A short write is a real one: of 100 bytes with a limit of 10, the first 10 are written and
    // 10 is returned, and the caller has to send the other 90.
    return host().write(descriptor, bytes, std::min(count, decision.limit));
}

// A close that fails has closed the descriptor all the same, as Linux's does.
int faultyClose(int descriptor) {
    // Decided before the close, since the name can be looked up only while the descriptor is open.
    // The fault's errno is set after it, so that the host's close cannot overwrite it.
    HostFaults::Decision decision = decide(HostCall::close, nameOfDescriptor(descriptor));
    int result = host().close(descriptor);
    if (failing(decision)) return -1;
    return result;
}

off_t faultyLseek(int descriptor, off_t offset, int whence) {
    if (failing(decide(HostCall::lseek, nameOfDescriptor(descriptor)))) return -1;
    return host().lseek(descriptor, offset, whence);
}

int faultyFtruncate(int descriptor, off_t length) {
    if (failing(decide(HostCall::ftruncate, nameOfDescriptor(descriptor)))) return -1;
    return host().ftruncate(descriptor, length);
}

int faultyFcntl(int descriptor, int command, int argument) {
    if (failing(decide(HostCall::fcntl, nameOfDescriptor(descriptor)))) return -1;
    return host().fcntl(descriptor, command, argument);
}

int faultyStat(const char* path, struct stat* status) {
    if (failing(decide(HostCall::stat, nameOf(path)))) return -1;
    return host().stat(path, status);
}

int faultyFstat(int descriptor, struct stat* status) {
    if (failing(decide(HostCall::fstat, nameOfDescriptor(descriptor)))) return -1;
    return host().fstat(descriptor, status);
}

int faultyFstatat(int folder, const char* path, struct stat* status, int flags) {
    if (failing(decide(HostCall::fstatat, nameOf(path)))) return -1;
    return host().fstatat(folder, path, status, flags);
}

int faultyFstatvfs(int descriptor, struct statvfs* status) {
    if (failing(decide(HostCall::fstatvfs, nameOfDescriptor(descriptor)))) return -1;
    return host().fstatvfs(descriptor, status);
}

int faultyFaccessat(int folder, const char* path, int mode, int flags) {
    std::string name = nameOf(path);
    if (name.empty() || name == ".") name = nameOfDescriptor(folder);
    if (failing(decide(HostCall::faccessat, name))) return -1;
    return host().faccessat(folder, path, mode, flags);
}

int faultyUnlinkat(int folder, const char* path, int flags) {
    if (failing(decide(HostCall::unlinkat, nameOf(path)))) return -1;
    return host().unlinkat(folder, path, flags);
}

ssize_t faultyReadlinkat(int folder, const char* path, char* into, std::size_t size) {
    std::string name = nameOf(path);
    // An empty path asks for the link the descriptor itself is open on, so the name comes from
    // there.
    if (name.empty()) name = nameOfDescriptor(folder);
    if (failing(decide(HostCall::readlinkat, name))) return -1;
    return host().readlinkat(folder, path, into, size);
}

ssize_t faultyGetdents64(int descriptor, void* into, std::size_t size) {
    HostFaults::Decision decision = decide(HostCall::getdents64, nameOfDescriptor(descriptor));
    if (failing(decision)) return -1;
    // The kernel gives whole records only, so a limit too small for the next one makes the host's
    // call fail with EINVAL instead of giving a short result.
    return host().getdents64(descriptor, into, std::min(size, decision.limit));
}

int faultyPipe2(int ends[2], int flags) {
    // There is no file to name here, nor in the poll, wait and terminal entries below, so only a
    // fault without a name can hit these calls.
    if (failing(decide(HostCall::pipe2, {}))) return -1;
    return host().pipe2(ends, flags);
}

int faultyPoll(pollfd* watched, nfds_t count, int timeoutMilliseconds) {
    if (failing(decide(HostCall::poll, {}))) return -1;
    return host().poll(watched, count, timeoutMilliseconds);
}

// posix_spawn gives its error as its result, not in errno.
int faultySpawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const arguments[], char* const environment[]) {
    HostFaults::Decision decision = decide(HostCall::spawn, nameOf(path));
    // No child is started, and the caller's child variable is left as it was.
    if (decision.error != 0) return decision.error;
    return host().spawn(child, path, actions, attributes, arguments, environment);
}

pid_t faultyWaitpid(pid_t child, int* status, int options) {
    if (failing(decide(HostCall::waitpid, {}))) return -1;
    return host().waitpid(child, status, options);
}

int faultyTcgetattr(int descriptor, termios* settings) {
    if (failing(decide(HostCall::tcgetattr, {}))) return -1;
    return host().tcgetattr(descriptor, settings);
}

int faultyTcsetattr(int descriptor, int when, const termios* settings) {
    if (failing(decide(HostCall::tcsetattr, {}))) return -1;
    return host().tcsetattr(descriptor, when, settings);
}

int faultyWindowSize(int descriptor, unsigned short* rows, unsigned short* columns) {
    if (failing(decide(HostCall::windowSize, {}))) return -1;
    return host().windowSize(descriptor, rows, columns);
}

HostCalls faultyTable() {
    // Starting from the real table leaves an entry that is not replaced below going straight to
    // the host, uncounted.
    HostCalls calls = realHostCalls();
    calls.open = faultyOpen;
    calls.openat = faultyOpenat;
    calls.openat2 = faultyOpenat2;
    calls.read = faultyRead;
    calls.pread = faultyPread;
    calls.write = faultyWrite;
    calls.close = faultyClose;
    calls.lseek = faultyLseek;
    calls.ftruncate = faultyFtruncate;
    calls.fcntl = faultyFcntl;
    calls.stat = faultyStat;
    calls.fstat = faultyFstat;
    calls.fstatat = faultyFstatat;
    calls.fstatvfs = faultyFstatvfs;
    calls.faccessat = faultyFaccessat;
    calls.unlinkat = faultyUnlinkat;
    calls.readlinkat = faultyReadlinkat;
    calls.getdents64 = faultyGetdents64;
    calls.pipe2 = faultyPipe2;
    calls.poll = faultyPoll;
    calls.spawn = faultySpawn;
    calls.waitpid = faultyWaitpid;
    calls.tcgetattr = faultyTcgetattr;
    calls.tcsetattr = faultyTcsetattr;
    calls.windowSize = faultyWindowSize;
    return calls;
}

// Whether a host path names the file: it is the name, or its last parts are.
bool names(std::string_view path, std::string_view name) {
    // A.TXT names /tmp/SAVE/A.TXT, and so does SAVE/A.TXT, but A.TXT does not name /tmp/BA.TXT, as
    // the character before the match must be a slash. The path has to be longer than the name for
    // that character to exist.
    if (name.empty() || path == name) return true;
    return path.size() > name.size() && path.substr(path.size() - name.size()) == name &&
           path[path.size() - name.size() - 1] == '/';
}

}  // namespace

HostFaults::HostFaults(std::vector<HostFault> faults) : table_(faultyTable()) {
    // An object whose constructor throws is never destroyed, so the faults in force stay in force.
    if (active != nullptr) throw std::logic_error("host faults are in force already");
    for (HostFault& fault : faults) {
        // The name is looked at before the next line moves the fault away.
        namesMatter_ = namesMatter_ || !fault.name.empty();
        faults_.push_back({std::move(fault), 0});
    }
    // Set last, once the list is complete, because from here the table's entries consult this
    // object.
    active = this;
}

// Table entries called after this find no faults and ask for no decision, but the object must
// outlive the calls already inside decide.
HostFaults::~HostFaults() { active = nullptr; }

int HostFaults::hits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_;
}

int HostFaults::calls(HostCall call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the calls that came through the table while these faults were in force, hit or not.
    return calls_[static_cast<std::size_t>(call)];
}

HostFaults::Decision HostFaults::decide(HostCall call, const std::string& name) {
    // The lock keeps the counts and the choice of a fault together when several threads make calls
    // at once.
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_[static_cast<std::size_t>(call)];
    Decision decision;
    bool hit = false;
    for (Armed& armed : faults_) {
        const HostFault& fault = armed.fault;
        if (fault.call != call || !names(name, fault.name)) continue;
        // Counted even when an earlier fault has hit this call already, so that each fault's nth
        // is reckoned from all the calls it matches, whatever else is in the list.
        const int number = ++armed.matched;
        // With nth 3 and times 2 the third and fourth matching calls are hit and the fifth passes;
        // with times 0 every one from the third on is hit.
        const bool inRun = number >= fault.nth && (fault.times == 0 || number < fault.nth + fault.times);
        // The first fault in the list that is due decides the call. The loop still goes on, to
        // keep the counts of the later ones.
        if (!inRun || hit) continue;
        hit = true;
        if (fault.error != 0) {
            decision.error = fault.error;
        } else {
            // Only the entries that transfer bytes look at the limit; on another call such a fault
            // counts as a hit, yet the call goes through unchanged.
            decision.limit = fault.shortTo;
        }
    }
    if (hit) ++hits_;
    return decision;
}

}  // namespace platform::testing
