#pragma once
// A drafted catalog and what its report tells: per listed file where its
// description came from, and the notes and warnings of the run.

#include <string>
#include <vector>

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

struct Draft {
    std::vector<std::string> lines;  // the catalog, title first, without line ends
    std::vector<DraftedFile> files;  // in listing order
    std::vector<DraftNote> notes;
};

// 0 when every listed file got a description, 1 when some have none.
int exitStatusOf(const Draft& draft);

}  // namespace raken::drafter
