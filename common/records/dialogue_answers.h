#pragma once
// The five answers of the dialogue, as byte strings.

#include <string>

namespace raken {

struct DialogueAnswers {
    std::string drive;
    std::string libName;
    std::string subdir;
    std::string keyword;
    std::string uploader;
};

}  // namespace raken
