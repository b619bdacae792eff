/*
 * Puts catalog lines into listing order and writes them out as a new DOS file. orderedLines does
 * the reordering in memory; writeOrderedCatalog checks the name, compares the resolved path with
 * the run's own files, joins the lines into bytes and hands them to writeNewDosFile. Every refusal
 * of the name or path comes before the file is created. Creating and writing are separate steps,
 * so that another writer can keep the handle open over several writes; failures in them are thrown
 * as PreviewFailure.
 */
#include "preview/ordered_catalog.h"

#include "common/files/files.h"
#include "common/run/run_context.h"
#include "platform/dos/dos_characters.h"
#include "platform/dos/dos_names.h"
#include "preview/listing_outlook.h"
#include "preview/refusal_words.h"
#include "preview/run_stop.h"

#include <algorithm>
#include <set>

namespace raken::preview {

namespace {

// Whether two full DOS paths name one file: one DOS name without regard to
// case, in one folder, by its DOS path or as one host folder (reached through
// a link of the drive, or through another drive on the same host folder).
bool nameOneFile(platform::Disk& disk, std::string_view a, std::string_view b) {
    // Without a backslash find_last_of gives npos, and adding 1 wraps it to 0, so the whole string
    // is compared as the name.
    const std::size_t endOfA = a.find_last_of('\\') + 1;
    const std::size_t endOfB = b.find_last_of('\\') + 1;
    if (!platform::dos::equalIgnoringCase(a.substr(endOfA), b.substr(endOfB))) return false;
    const std::string folderA = folderOfPath(a);
    const std::string folderB = folderOfPath(b);
    // Equal folder paths settle it without asking the disk; the two status calls are made only for
    // folders spelled differently.
    if (platform::dos::equalIgnoringCase(folderA, folderB)) return true;
    const platform::FileStatus atA = disk.status(folderA);
    const platform::FileStatus atB = disk.status(folderB);
    // Two folders whose identity is still the default value would compare equal, so that value is
    // ruled out before the comparison.
    return atA.error == platform::DosError::none && atB.error == platform::DosError::none &&
           atA.identity != platform::HostIdentity{} && atA.identity == atB.identity;
}

std::string bytesOf(const std::vector<std::string>& lines, std::string_view unreadTail) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last line goes out unchanged when it ends in a line feed; adding CR LF would give it
        // a second line end. All other lines lose their closing feeds and get CR LF.
        if (i + 1 == lines.size() && lines[i].ends_with('\n')) {
            bytes += lines[i];
        } else {
            bytes += withoutClosingFeeds(lines[i]);
            bytes += "\r\n";
        }
    }
    bytes += unreadTail;
    return bytes;
}

// Why one part of a name (its base or extension) is no part of an 8.3 name.
std::optional<std::string> whyNoNamePart(std::string_view part, std::string_view what, std::size_t limit) {
    // Characters are checked before length, so an overlong part with a blank in it is reported for
    // the blank. The length message can then quote the part without odd characters.
    if (part.empty()) return "it has no " + std::string(what);
    for (char c : part) {
        if (c == ' ') return "it holds a blank, which a DOS name cannot";
        if (c == '*' || c == '?') return "it holds a wildcard";
        if (!platform::dos::isDosNameCharacter(c)) return "it holds a character a DOS name cannot: '" + std::string(1, c) + "'";
    }
    if (part.size() > limit) {
        return "its " + std::string(what) + " " + std::string(part) + " is longer than " + std::to_string(limit) +
               " characters, and DOS would cut it";
    }
    return std::nullopt;
}

}  // namespace

// A line can end in line feeds only where the data end behind it (a last line
// ended by LF alone). Written last it stands as it was, its line feed its
// end; anywhere else a CR LF behind that line feed would not end it but join
// it to the next line, so the feeds go, as the line end they stood for.
std::string_view withoutClosingFeeds(std::string_view line) {
    while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

std::vector<std::string> orderedLines(const std::vector<std::string>& lines,
                                      const std::vector<int>& rowsInListingOrder) {
    std::vector<int> rows;
    std::set<int> seen;
    for (int row : rowsInListingOrder) {
        // Rows outside the catalog are skipped, and insert reports a repeat through second. Both
        // must go, or a line would be lost or doubled in the exchange.
        if (row >= 1 && static_cast<std::size_t>(row) <= lines.size() && seen.insert(row).second) rows.push_back(row);
    }
    std::vector<int> places = rows;
    std::ranges::sort(places);
    std::vector<std::string> ordered = lines;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The source is the untouched lines, not ordered, where an earlier step may already have
        // overwritten the row.
        ordered[static_cast<std::size_t>(places[k] - 1)] = lines[static_cast<std::size_t>(rows[k] - 1)];
    }
    return ordered;
}

std::optional<std::string> whyNoDosNamePart(std::string_view name) {
    const std::size_t point = name.find('.');
    if (point != std::string_view::npos && name.find('.', point + 1) != std::string_view::npos) {
        return "it holds two points; an 8.3 name has one";
    }
    // With no point, substr up to npos takes the whole name as the base, and an extension is not
    // required.
    if (auto why = whyNoNamePart(name.substr(0, point), "base name", 8)) return why;
    if (point != std::string_view::npos) {
        // Tested ahead of the extension check, which would call the empty part a missing
        // extension.
        if (point + 1 == name.size()) return "it ends in a point, which DOS would drop";
        if (auto why = whyNoNamePart(name.substr(point + 1), "extension", 3)) return why;
    }
    return std::nullopt;
}

std::optional<std::string> whyNoOrderedCatalogName(std::string_view name) {
    if (name.find_first_of(":\\/") != std::string_view::npos) {
        return "the ordered catalog goes into the current directory; give a name without a drive or a folder";
    }
    if (auto why = whyNoDosNamePart(name)) return why;
    // A device name such as CON passes the 8.3 rules, so it needs this test of its own.
    if (platform::deviceOf(name) != platform::Device::none) {
        return "it names the " + std::string(platform::deviceOf(name) == platform::Device::con ? "console" : "null") +
               " device, not a file";
    }
    return std::nullopt;
}

std::string writeOrderedCatalog(RunContext& run, std::string_view name, const std::vector<std::string>& lines,
                                std::string_view unreadTail, std::span<const FileOfTheRun> runsFiles) {
    const std::string shown = "--write-ordered=" + std::string(name);
    if (auto why = whyNoOrderedCatalogName(name)) throw PreviewFailure{shown + ": " + *why};
    const std::string path =
        during(shown + ": no valid DOS name", [&] { return files::resolveFileName(run, name, CallSite::here()); });
    // This must come before the creation: a run's file that does not exist yet would not make
    // create-new refuse the name.
    for (const FileOfTheRun& file : runsFiles) {
        if (file.path.empty() || !nameOneFile(run.host.disk, path, file.path)) continue;
        throw PreviewFailure{shown + ": " + path + " is " + file.what + " of the run" +
                             (file.path == path ? "" : " (as " + file.path + ")") +
                             ", which writes over it: the ordered catalog would be lost; nothing was written"};
    }
    writeNewDosFile(run, shown, path, bytesOf(lines, unreadTail));
    return path;
}

// The caller owns the returned handle and must pass it to writeToNewDosFile until a call with
// closing set, or a failure, closes it.
int createNewDosFile(RunContext& run, std::string_view shown, const std::string& path) {
    const platform::HandleResult created = run.host.disk.createNew(path);
    if (created.error == platform::DosError::fileExists) {
        throw PreviewFailure{std::string(shown) + ": " + path + " exists already; nothing was written"};
    }
    if (created.error != platform::DosError::none) {
        throw PreviewFailure{std::string(shown) + ": " + path + " cannot be created (" +
                             describedRefusal(created.error) + "); nothing was written"};
    }
    return created.handle;
}

void writeToNewDosFile(RunContext& run, std::string_view shown, const std::string& path, int handle,
                       std::string_view bytes, bool closing) {
    platform::Disk& disk = run.host.disk;
    // No write of nothing: that would cut the file where it stands.
    const platform::TransferResult written =
        bytes.empty() ? platform::TransferResult{}
                      : disk.write(handle, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    // A failed or short write closes the handle even without closing, so after the exception the
    // caller must not use or close it again.
    const platform::DosError closed = closing || written.error != platform::DosError::none ||
                                              written.count != bytes.size()
                                          ? disk.close(handle)
                                          : platform::DosError::none;
    if (written.error != platform::DosError::none || written.count != bytes.size() ||
        closed != platform::DosError::none) {
        // The write's own error takes precedence, then a short count, then the error from closing.
        // If 600 of 1000 bytes are written without an error, it is reported as a full disk.
        const platform::DosError error = written.error != platform::DosError::none ? written.error
                                         : written.count != bytes.size()           ? platform::DosError::diskFull
                                                                                   : closed;
        throw PreviewFailure{std::string(shown) + ": writing " + path + " failed (" + describedRefusal(error) +
                             "); the file holds the part written"};
    }
}

void writeNewDosFile(RunContext& run, std::string_view shown, const std::string& path, std::string_view bytes) {
    writeToNewDosFile(run, shown, path, createNewDosFile(run, shown, path), bytes, true);
}

}  // namespace raken::preview
