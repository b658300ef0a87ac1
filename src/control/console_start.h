// Puts the console of the interactive program on the process's standard streams.
#pragma once

namespace olitra {

// Opens the standard streams the process lacks on /dev/null, attaches the console to
// standard input and output, catches the signals that end, stop or resize the program, and
// sets up the terminal; a screen smaller than 80 x 25 gets a one-line warning on the
// standard error, given again when the terminal is handed back at the end, and the program
// goes on.
void startConsole();

}  // namespace olitra
