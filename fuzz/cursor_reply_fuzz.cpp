// What a terminal sends back around a cursor position query, on any bytes:
// the report, when found, is a position of at least row 1, column 1 and takes
// out at least the six bytes of the shortest report; the keys typed ahead keep
// every other byte in order, a line feed ahead of the report turned into a
// carriage return and nothing else changed.

#include "fuzz/fuzz_check.h"
#include "platform/terminal/terminal_control.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using raken::fuzz::require;
    const std::string received(reinterpret_cast<const char*>(data), size);
    const platform::CursorReply reply = platform::splitCursorReply(received);
    std::string withoutReport = received;
    std::size_t reportAt = std::string::npos;
    const auto report = platform::takeCursorReport(withoutReport, &reportAt);
    require(report.has_value() == reply.position.has_value(), "the same report as takeCursorReport finds");
    if (!report) reportAt = received.size();
    if (report) {
        require(report->row >= 1 && report->column >= 1, "a report names a cell");
        require(received.size() - withoutReport.size() >= 6, "a report is six bytes at least");
        require(received.compare(reportAt, 2, "\x1b[") == 0, "a report starts with CSI");
    }
    require(reply.typedAhead.size() == withoutReport.size(), "only the report is taken out");
    for (std::size_t i = 0; i < withoutReport.size(); ++i) {
        const char expected = i < reportAt && withoutReport[i] == '\n' ? '\r' : withoutReport[i];
        require(reply.typedAhead[i] == expected, "typed keys kept in order, a line feed ahead of the report as Enter");
    }
    return 0;
}
