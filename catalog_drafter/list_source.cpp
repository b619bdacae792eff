#include "catalog_drafter/list_source.h"

#include "catalog_drafter/bounded_lines.h"
#include "catalog_drafter/description_lists.h"
#include "catalog_drafter/description_text.h"
#include "catalog_drafter/special_files.h"
#include "common/run/bytes.h"

#include <unordered_map>

namespace raken::drafter {

namespace {

constexpr int ambiguous = -1;
constexpr std::size_t maxCutNotes = 10;

// The files by the names a list may call them.
class FileNames {
public:
    explicit FileNames(const std::vector<ListedFile>& files) {
        for (std::size_t f = 0; f < files.size(); ++f) {
            const int index = static_cast<int>(f);
            dosNames_.emplace(files[f].dosName, index);
            hostNames_.emplace(files[f].hostName, index);
            auto [at, added] = foldedHostNames_.emplace(upperCased(files[f].hostName), index);
            if (!added) at->second = ambiguous;
        }
    }

    // The file a list's name stands for, or -1.
    int fileOf(const std::string& name) const {
        if (auto found = dosNames_.find(upperCased(name)); found != dosNames_.end()) return found->second;
        if (auto found = hostNames_.find(name); found != hostNames_.end()) return found->second;
        if (auto found = foldedHostNames_.find(upperCased(name)); found != foldedHostNames_.end()) return found->second;
        return -1;
    }

private:
    std::unordered_map<std::string, int> dosNames_;
    std::unordered_map<std::string, int> hostNames_;
    std::unordered_map<std::string, int> foldedHostNames_;
};

}  // namespace

ReadList readDescriptionList(platform::Disk& disk, const std::string& dosPath, const std::vector<ListedFile>& files,
                             std::size_t room) {
    ReadList list;
    list.found.assign(files.size(), std::nullopt);
    platform::HandleResult opened = disk.openRegular(dosPath);
    if (opened.error == platform::DosError::notRegularFile) {
        list.special = notRegularText(disk, dosPath);
        return list;
    }
    if (opened.error != platform::DosError::none) {
        list.error = opened.error;
        return list;
    }
    const FileNames names(files);
    ListParser parser(room);
    auto take = [&](std::optional<ListedDescription> described) {
        if (!described) return;
        const int file = names.fileOf(described->name);
        if (file < 0 || list.found[static_cast<std::size_t>(file)]) return;
        if (described->description.empty() || isPlaceholder(described->description)) return;
        list.found[static_cast<std::size_t>(file)] =
            ListDescription{std::move(described->description), described->lineNumber};
    };
    BoundedLines lines(disk, opened.handle);
    std::string line;
    std::size_t cutLines = 0;
    for (int number = 1; lines.next(line); ++number) {
        if (lines.lastWasCut() && cutLines++ < maxCutNotes) {
            list.notes.push_back("line " + std::to_string(number) + " is longer than " + std::to_string(listLineBound) +
                                 " bytes; only its start is read");
        }
        take(parser.addLine(line));
    }
    take(parser.finish());
    list.error = lines.error();
    disk.close(opened.handle);
    for (const std::string& note : parser.notes()) list.notes.push_back(note);
    return list;
}

}  // namespace raken::drafter
