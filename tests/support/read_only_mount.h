#pragma once
// A folder made read-only by a bind mount onto itself, for the tests of a
// disk that refuses every write. The mount is made in a mount namespace of
// the test process's own, private to it, so that nothing outside sees it or
// is left with it; the programs the test starts afterwards see it. Where the
// host gives no leave to mount (no privilege, a process with threads), no
// mount is made and the test skips.

#include <string>

namespace raken::tests {

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(std::string path);
    // Unmounts it, so that the folder can be removed.
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return why_.empty(); }
    // Why it is not mounted ("" when it is).
    const std::string& whyNot() const { return why_; }

private:
    std::string path_;
    std::string why_;
};

}  // namespace raken::tests
