/*
 * Finds the procedure for a typed command word by scanning a constant table, whose entries last
 * for the whole run, so a returned pointer never dangles.
 */
#include "command/builtins.h"

#include "command/command_line.h"
#include "command/del_command.h"
#include "command/dir_command.h"

#include <array>

namespace command {

namespace {

constexpr std::array builtinTable{
    BuiltinCommand{.name = "DIR", .run = runDir},
    BuiltinCommand{.name = "DEL", .run = runDel},
    BuiltinCommand{.name = "ERASE", .run = runDel},
};

}  // namespace

const BuiltinCommand* findBuiltin(std::string_view word) {
    for (const BuiltinCommand& command : builtinTable) {
        if (sameCommandWord(word, command.name)) return &command;
    }
    return nullptr;
}

}  // namespace command
