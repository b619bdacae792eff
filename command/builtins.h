#pragma once
// The built-in commands, as a table: the command word and the procedure that
// runs it. The interpreter starts no other program, so a word that is not in
// the table is a bad command.

#include "command/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace command {

struct BuiltinCommand {
    std::string_view name;  // in capitals; typed in any case
    int (*run)(Session& session, const std::vector<std::string>& arguments);
};

// The command of that word, letter case aside; nullptr for none.
const BuiltinCommand* findBuiltin(std::string_view word);

}  // namespace command
