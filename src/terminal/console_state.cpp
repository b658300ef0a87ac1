#include "terminal/console_state.h"

#include <unistd.h>

namespace olitra {

// A plain global, constructed before main: the signal handlers, which are installed later,
// reach it without the guard of a function-local static.
ConsoleState theConsoleState;

void resetConsoleState(int inFd, int outFd) {
    ConsoleState& state = theConsoleState;
    state.streams = ConsoleStreams{};
    state.streams.inFd = inFd;
    state.streams.outFd = outFd;
    state.streams.inIsTerminal = ::isatty(inFd) == 1;
    state.streams.outIsTerminal = ::isatty(outFd) == 1;
    state.terminal = TerminalModes{};
    state.signals.endingSignal = 0;
    state.signals.stopRequested = 0;
    state.signals.continued = 0;
    state.signals.resized = 0;
    state.pendingKeyCode = kNoPendingKeyCode;
}

}  // namespace olitra
