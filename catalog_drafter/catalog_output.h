#pragma once
// The drafted catalog written as a new DOS file: NAME as the operator typed
// it (GAM.CAT, \RAKEN\GAM.CAT, C:\BBS\GAM.CAT), refused at once unless every
// part is a valid 8.3 name exactly as typed, and never a device. The file is
// made through the drive's create-new operation when the draft begins (once
// the sources it reads whole are read, before its first line), so an
// existing file of that name in any letter case, alias or link is refused
// and nothing is written or changed; then it is written block by block as
// the draft goes. A failure says what was written: nothing, or the part
// written before it.

#include <string>
#include <string_view>

namespace raken {
struct RunContext;
}

namespace raken::drafter {

class NewCatalogFile {
public:
    // Checks and resolves NAME (a DOS path, relative to the current directory).
    NewCatalogFile(RunContext& run, std::string_view name);
    NewCatalogFile(const NewCatalogFile&) = delete;
    NewCatalogFile& operator=(const NewCatalogFile&) = delete;

    void create();
    void write(std::string_view bytes);
    // Closes the file written whole.
    void finish();
    const std::string& path() const { return path_; }
    // Whether the file was made (and is still open).
    bool created() const { return handle_ >= 0; }

private:
    RunContext& run_;
    std::string shown_;  // "--write=NAME"
    std::string path_;   // its full DOS path
    int handle_ = -1;
};

}  // namespace raken::drafter
