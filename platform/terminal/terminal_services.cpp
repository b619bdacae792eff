#include "platform/terminal/terminal_services.h"

#include "platform/terminal/no_keyboard.h"
#include "platform/terminal/redirected_keyboard.h"
#include "platform/terminal/terminal_control.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/virtual_screen.h"

#include <unistd.h>

namespace platform {

TerminalServices makeTerminalServices(bool inputIsTerminal, Signals& signals) {
    TerminalServices services;
    // The screen is the controlling terminal whatever standard input and
    // output are; the same terminal gives the keys when standard input is one.
    std::shared_ptr<TerminalControl> keyTerminal = openControllingTerminal(inputIsTerminal);
    if (keyTerminal) {
        services.screen = makeTerminalScreen(keyTerminal);
    } else {
        if (inputIsTerminal) keyTerminal = adoptStandardInput();
        services.screen = makeVirtualScreen(inputIsTerminal ? keyTerminal : nullptr);
    }
    if (inputIsTerminal) {
        services.keyboard = makeTerminalKeyboard(keyTerminal, signals, *services.screen);
    } else {
        services.keyboard = makeRedirectedKeyboard(STDIN_FILENO, signals, *services.screen);
    }
    return services;
}

TerminalServices makeServicesWithoutTerminal(Signals& signals) {
    return {makeVirtualScreen(nullptr), makeNoKeyboard(signals)};
}

}  // namespace platform
