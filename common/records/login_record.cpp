#include "common/records/login_record.h"

#include "common/files/files.h"
#include "common/run/run_context.h"

namespace raken::records {

namespace {

// A catalog line may hold line feeds, and a carriage return right after one
// (reading keeps both inside the line). Written as they are, they would split
// or join the record's lines for the script's reader, so each stands as a
// blank: every record keeps its six or seven lines and its texts their widths.
std::string oneLine(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

void writeLoginRecord(RunContext& run, const LoginRecord& record, bool withCdromKeyword) {
    files::writeText(run, loginScriptFile, "LOGIN ");
    files::writeText(run, loginScriptFile, oneLine(record.libName));
    files::writeText(run, loginScriptFile, "\\");
    files::writeLine(run, loginScriptFile, oneLine(record.fileName));
    files::writeText(run, loginScriptFile, "SHORT=");
    files::writeLine(run, loginScriptFile, oneLine(record.shortText));
    files::writeText(run, loginScriptFile, "LONG=");
    files::writeLine(run, loginScriptFile, oneLine(record.longText));
    files::writeLine(run, loginScriptFile, "STATUS=A");
    files::writeText(run, loginScriptFile, "FROM=");
    files::writeLine(run, loginScriptFile, oneLine(record.uploader));
    files::writeText(run, loginScriptFile, "KEYWORD=");
    files::writeLine(run, loginScriptFile, oneLine(record.keyword));
    if (withCdromKeyword) files::writeLine(run, loginScriptFile, "KEYWORD=CDROM");
}

}  // namespace raken::records
