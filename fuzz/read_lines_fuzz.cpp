// Reading the lines of a text file through the numbered files, on any bytes
// put as a file on drive C.
// The lines delivered at width 0 must be exactly those of the line-end rules
// (the soak test's model of them: a carriage return ends a line unless it
// follows a line feed, CR LF is one line end, byte 0 is dropped, byte 26 ends
// the data), the same when the file is read 512 bytes at a time instead of
// ahead in growing blocks, the lines at width 79 the same lines cut or filled
// to 79, and the lines taken when they begin with a start the same lines
// again.

#include "common/files/files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_run.h"
#include "soak/text_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace raken::fuzz {
namespace {

constexpr std::size_t lineLimit = 32767;
constexpr int catalogWidth = 79;

// Every line of file number 1 at the width, or nullopt when the run ended.
// Each reading opens the file anew and closes it after, so that the readings
// of one input share a run. Room is made for as many lines as the model
// finds, so that the lines are not moved as they come.
std::optional<std::vector<std::string>> readAllLines(RunContext& run, const std::string& name, int width,
                                                     std::size_t expected) {
    std::vector<std::string> lines;
    lines.reserve(expected);
    try {
        files::openForInput(run, 1, name);
        while (!files::atEnd(run, 1)) lines.push_back(files::readLine(run, 1, width));
        files::closeFile(run, 1);
    } catch (const platform::testing::RunEnded&) {
        return std::nullopt;
    }
    return lines;
}

// The lines of file number 1 that readUntilLineBegins takes for start, each
// with its number from 1, or nullopt when the run ended.
std::optional<std::vector<std::pair<int, std::string>>> takeLinesBeginning(RunContext& run, const std::string& name,
                                                                           const std::string& start) {
    std::vector<std::pair<int, std::string>> lines;
    try {
        files::openForInput(run, 1, name);
        std::string line;
        int number = 0;
        while (int linesRead = files::readUntilLineBegins(run, 1, start, line)) {
            number += linesRead;
            lines.emplace_back(number, line);
        }
        require(files::atEnd(run, 1), "no line is left when none begins with the start");
        files::closeFile(run, 1);
    } catch (const platform::testing::RunEnded&) {
        return std::nullopt;
    }
    return lines;
}

void checkDeliveredLine(const std::string& line) {
    require(line.find('\0') == std::string::npos, "no byte 0 in a delivered line");
    require(line.find('\x1a') == std::string::npos, "no byte 26 in a delivered line");
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r')
            require(i > 0 && line[i - 1] == '\n', "a carriage return inside a line follows a line feed");
    }
}

}  // namespace
}  // namespace raken::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace raken::fuzz;
    const std::string_view bytes = asText(data, size);
    platform::testing::MemoryFiles driveC;
    platform::testing::putMemoryFile(driveC, "LINES.TXT", std::string(bytes));
    FuzzRun fuzzRun(driveC);
    const std::vector<std::string> modelLines = raken::soak::linesOf(bytes);
    // A line that would pass the limit ends the run as it is read.
    const bool tooLong = std::any_of(modelLines.begin(), modelLines.end(),
                                     [](const std::string& line) { return line.size() > lineLimit; });

    std::optional<std::vector<std::string>> asRead = readAllLines(fuzzRun.run, "lines.txt", 0, modelLines.size());
    if (!asRead) {
        require(tooLong, "the run ends only at a line past the limit");
        return 0;
    }
    require(!tooLong, "a line past the limit ends the run");

    std::size_t delivered = 0;
    for (const std::string& line : *asRead) {
        checkDeliveredLine(line);
        delivered += line.size();
    }
    const std::size_t endOfData = std::min(bytes.find('\x1a'), bytes.size());
    require(delivered <= endOfData, "no more bytes delivered than stand before the first byte 26");
    require(*asRead == modelLines, "the lines are those of the line-end rules");

    fuzzRun.disk().readAhead = false;
    std::optional<std::vector<std::string>> inSmallReads = readAllLines(fuzzRun.run, "LINES.TXT", 0, modelLines.size());
    fuzzRun.disk().readAhead = true;
    require(inSmallReads == asRead, "the lines are the same in reads of 512 bytes");

    std::optional<std::vector<std::string>> rows =
        readAllLines(fuzzRun.run, "C:\\LINES.TXT", catalogWidth, modelLines.size());
    require(rows.has_value(), "reading at width 79 ends like reading at width 0");
    require(rows->size() == asRead->size(), "the same number of lines at width 79");
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const std::string& row = (*rows)[i];
        const std::string_view line = std::string_view((*asRead)[i]).substr(0, catalogWidth);
        require(row.size() == catalogWidth, "a line at width 79 is 79 long");
        require(row.starts_with(line) && row.find_first_not_of(' ', line.size()) == std::string::npos,
                "a line at width 79 is the line cut or filled with blanks");
    }

    // The lines taken when they begin with the input's first bytes: exactly
    // those of the rules that begin so, the others passed over.
    const std::string start(bytes.substr(0, std::min<std::size_t>(size % 13, bytes.size())));
    const auto taken = takeLinesBeginning(fuzzRun.run, "LINES.TXT", start);
    require(taken.has_value(), "taking lines ends like reading them");
    std::vector<std::pair<int, std::string>> beginning;
    for (std::size_t i = 0; i < asRead->size(); ++i) {
        if ((*asRead)[i].starts_with(start)) beginning.emplace_back(static_cast<int>(i + 1), (*asRead)[i]);
    }
    require(*taken == beginning, "the lines taken are those that begin with the start, at their numbers");
    return 0;
}
