#pragma once
// What raken-catalog's tests share: the program run as a user runs it on a
// disc folder (or image) mapped as drive E: and a work folder as drive C:,
// its tab-separated report taken apart, a catalog's lines, and archives made
// at test time: ZIP and 7z by libarchive's writer or Debian's zip, and an
// LZH written byte by byte, since no Debian tool writes one.

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace raken::drafter::tests {

using raken::tests::ProgramResult;
using raken::tests::TempFolder;

// raken-catalog with TZ=UTC, drive E: the disc, the work folder current;
// killed after two minutes (timedOut), so that a draft that waits fails.
ProgramResult runDrafter(const std::string& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment = {});

struct ReportLine {
    std::string name, source, description;
};

// The report's lines, each split at its two tabs; a line of another shape
// comes back with everything in description and source "BAD".
std::vector<ReportLine> tsvReport(const std::string& errors);

// The report line of one name and source kind ("diz", "list", "merge",
// "none", "note"), or an empty line.
ReportLine reportFor(const std::vector<ReportLine>& report, const std::string& name, const std::string& kind = "");

// A catalog's lines without their CR LF; a line end of another kind stays
// inside the line.
std::vector<std::string> crlfLines(const std::string& bytes);

struct Member {
    std::string name;
    std::string bytes;
};

enum class ArchiveFormat { zipStored, zipDeflated, sevenZip };

// An archive of the members, in order, made by libarchive's writer.
std::string archiveOf(const std::vector<Member>& members, ArchiveFormat format = ArchiveFormat::zipDeflated);

// An LHA archive (level 0 headers, method -lh0-, stored) written by hand.
std::string lzhOf(const std::vector<Member>& members);

// A member of a size that need not fit in memory: its prefix, then fill.
struct LargeMember {
    std::string name;
    std::string prefix;
    char fill = 0;
    std::size_t size = 0;
};

// Writes a deflated ZIP of the members to a file, their data fed in pieces,
// so that the test process holds none of it (a child started afterwards
// would count the test's memory as its own until it starts its program).
void writeLargeZip(const std::string& path, const std::vector<LargeMember>& members);

// Writes a 7z archive made by hand: the members in one solid folder packed
// by LZMA (liblzma, their data fed in pieces), the coder's dictionary size
// in the header claimed as given, whatever the packing used.
void writeLzmaSevenZip(const std::string& path, const std::vector<LargeMember>& members,
                       std::uint32_t dictionaryClaim);

// Writes prefix, then fill up to size bytes, in pieces.
void writeLargeFile(const std::string& path, const std::string& prefix, char fill, std::size_t size);

// A ZIP made by Debian's zip from files written into a scratch folder;
// empty when zip is not installed.
std::string zipToolArchiveOf(const std::vector<Member>& members);

}  // namespace raken::drafter::tests
