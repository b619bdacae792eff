#pragma once
// A temporary folder on the real host file system for one test, removed with
// everything in it when the test ends.

#include <string>

namespace raken::tests {

class TempFolder {
public:
    enum class Made : bool { no, yes };
    // Made::no holds no folder: path() is empty and a path below it throws;
    // for an owner that needs a folder only on some runs.
    explicit TempFolder(Made made = Made::yes);
    // A folder made below parent rather than below $TMPDIR or /tmp.
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string at(const std::string& relative) const;

    // Writes bytes to a file below the folder, making the folders on the way.
    void write(const std::string& relative, const std::string& bytes) const;
    void makeFolder(const std::string& relative) const;
    // The whole file; throws when it is missing.
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace raken::tests
