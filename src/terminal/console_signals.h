// The signals that end or suspend the program while it waits for the keyboard.
// Their handlers only record them; the waits act on them in the program's normal flow, so
// that an orderly end can write the report file and hand the terminal back.
#pragma once

#include "terminal/console_state.h"

namespace olitra {

// Starts catching SIGINT, SIGTERM and SIGHUP (an end with exit status 128 + the signal)
// and SIGTSTP and SIGCONT (a stop with the terminal handed back). A signal the program
// was started with ignored stays ignored, as for a program started with nohup.
void catchConsoleSignals();

// The ending signal caught and not yet acted on, or 0. Inline: every statement asks.
inline int caughtEndingSignal() {
    return consoleState().signals.endingSignal;
}

// The exit status of a program ended by the signal.
inline constexpr int exitStatusForSignal(int signal) {
    return 128 + signal;
}

enum class WaitResult {
    Ready,         // fd has something to read: bytes, the end of the input or an error
    TimedOut,      // waitMs milliseconds passed first
    EndingSignal,  // an ending signal was caught before or during the wait
};

// Waits until fd has something to read or waitMs milliseconds have passed; a negative
// waitMs waits without a limit. An ending signal is not acted on here: the wait returns,
// and whoever waited ends the program. A stop request stops it, with the terminal handed
// back while stopped, and the wait goes on when it continues.
WaitResult waitForInput(int fd, int waitMs);

}  // namespace olitra
