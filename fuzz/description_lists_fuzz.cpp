// A description list of any bytes on drive C: its lines as BoundedLines
// reads them through the disk are those of a model of the list rules (CR, LF
// or CR LF end a line, byte 0 dropped, byte 26 ends the data), each kept to
// its first 4,096 bytes and told as cut when it was longer; the parser gives
// at most one description per file line, in line order, each within the room
// and free of control bytes, a name without line ends, and a note for each
// quote it refuses.

#include "catalog_drafter/bounded_lines.h"
#include "catalog_drafter/catalog_layout.h"
#include "catalog_drafter/description_lists.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"

#include <string>
#include <vector>

namespace raken::fuzz {
namespace {

struct ModelLine {
    std::string kept;
    bool cut = false;
};

std::vector<ModelLine> modelLines(std::string_view bytes) {
    std::vector<ModelLine> lines;
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::size_t at = 0;
    while (at < bytes.size()) {
        ModelLine line;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') {
            if (bytes[at] != '\0') {
                if (line.kept.size() < drafter::listLineBound) {
                    line.kept += bytes[at];
                } else {
                    line.cut = true;
                }
            }
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    using namespace raken::drafter;
    const std::string_view bytes = asText(data, size);
    platform::testing::MemoryFiles driveC;
    platform::testing::putMemoryFile(driveC, "FILES.BBS", std::string(bytes));
    FuzzRun fuzzRun(driveC);
    platform::Disk& disk = fuzzRun.run.host.disk;
    const platform::HandleResult opened = disk.open("C:\\FILES.BBS", platform::Access::read);
    require(opened.error == platform::DosError::none, "the list opens");

    const std::vector<ModelLine> model = modelLines(bytes);
    const std::size_t room = size % 2 == 0 ? descriptionRoom(catalogLastColumn) : descriptionRoom(zipLastColumn);
    ListParser parser(room);
    std::vector<ListedDescription> described;
    BoundedLines lines(disk, opened.handle);
    std::string line;
    std::size_t count = 0;
    while (lines.next(line)) {
        require(count < model.size(), "no more lines than the model");
        require(line == model[count].kept && lines.lastWasCut() == model[count].cut, "each line as the model has it");
        ++count;
        if (auto done = parser.addLine(line)) described.push_back(std::move(*done));
    }
    require(count == model.size() && lines.error() == platform::DosError::none, "every line of the model");
    if (auto done = parser.finish()) described.push_back(std::move(*done));
    disk.close(opened.handle);

    int previous = 0;
    for (const ListedDescription& d : described) {
        require(d.lineNumber > previous && static_cast<std::size_t>(d.lineNumber) <= count, "in line order");
        previous = d.lineNumber;
        require(d.description.size() <= room + 1, "within the room");
        require(d.name.find_first_of("\r\n") == std::string::npos, "a name without line ends");
        for (char c : d.description) {
            const auto byte = static_cast<unsigned char>(c);
            require(byte >= 32 && byte != 127, "no control byte in a description");
        }
    }
    for (const std::string& note : parser.notes()) require(note.starts_with("line "), "a note names its line");
    return 0;
}
