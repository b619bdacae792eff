#pragma once
// What a draft tells as it goes: per listed file where its description came
// from, the notes and warnings of the run, and the totals at its end.

#include <array>
#include <cstddef>
#include <string>

namespace raken::drafter {

enum class Origin { none, merge, diz, list };

struct DraftedFile {
    std::string name;  // the DOS name
    Origin origin = Origin::none;
    std::string where;        // the member, the list or the catalog it came from
    std::string description;  // as the catalog line holds it
};

enum class NoteKind { note, warn };

struct DraftNote {
    NoteKind kind = NoteKind::note;
    std::string name;  // the file it concerns; empty for the draft as a whole
    std::string text;
};

struct DraftTotals {
    std::size_t lines = 0;                // the catalog's, title included
    std::array<std::size_t, 4> byOrigin{};  // listed files, by Origin
    std::size_t files() const { return byOrigin[0] + byOrigin[1] + byOrigin[2] + byOrigin[3]; }
};

// 0 when every listed file got a description, 1 when some have none.
int exitStatusOf(const DraftTotals& totals);

}  // namespace raken::drafter
