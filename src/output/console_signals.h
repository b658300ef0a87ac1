// The signals that end or suspend the program while it waits for the keyboard.
// Their handlers only record them; the waits act on them in the program's normal flow, so
// that an orderly end can write the report file and hand the terminal back.
#pragma once

namespace olitra {

// Starts catching SIGINT, SIGTERM and SIGHUP (an end with exit status 128 + the signal)
// and SIGTSTP and SIGCONT (a stop with the terminal handed back). A signal the program
// was started with ignored stays ignored, as for a program started with nohup.
void catchConsoleSignals();

// The ending signal caught and not yet acted on, or 0.
int caughtEndingSignal();

// Waits until fd has something to read (true) or waitMs milliseconds have passed (false);
// a negative waitMs waits without a limit. An ending signal caught before or during the
// wait ends the program here; a stop request stops it, with the terminal handed back
// while stopped, and the wait goes on when it continues.
bool waitForInput(int fd, int waitMs);

}  // namespace olitra
