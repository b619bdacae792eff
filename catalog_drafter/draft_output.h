#pragma once
// Where a draft goes while it is made, so that no line is kept once it is
// drafted and memory does not grow with the folder: the catalog's lines and
// the report's, each gathered into blocks of 64 KiB that are handed on as
// they fill.

#include <functional>
#include <string>
#include <string_view>

namespace raken::drafter {

class BlockWriter {
public:
    // out takes each block; it throws a DraftFailure when it cannot.
    using Out = std::function<void(std::string_view bytes)>;
    explicit BlockWriter(Out out) : out_(std::move(out)) {}

    void add(std::string_view bytes);
    // Hands on what is gathered.
    void flush();

private:
    Out out_;
    std::string block_;
};

class ReportWriter;

struct DraftOutput {
    // Called once the sources the draft reads whole are read, before the
    // first line of the catalog: a catalog written as a new file is made then.
    std::function<void()> begin;
    BlockWriter& catalog;  // each line with its CR LF
    ReportWriter& report;
};

}  // namespace raken::drafter
