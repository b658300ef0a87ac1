#include <csignal>

#include "control/main_flow.h"
#include "output/console_signals.h"
#include "output/console_stream.h"
#include "output/terminal.h"

// Command-line arguments and the environment are ignored: the program has no settings.
int main() {
    // A console write to a closed pipe then fails like any other console write, which the
    // program ignores, instead of killing it with records still buffered.
    std::signal(SIGPIPE, SIG_IGN);
    olitra::attachConsole(0, 1);
    olitra::catchConsoleSignals();
    olitra::startTerminal();
    return olitra::runProgram();
}
