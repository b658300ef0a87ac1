// Puts the console of the interactive program on the process's standard streams.
#pragma once

namespace olitra {

// Attaches the console to standard input and output, catches the signals that end or stop
// the program, and sets up the terminal; a screen smaller than 80 x 25 gets a one-line
// warning on the standard error, and the program goes on.
void startConsole();

}  // namespace olitra
