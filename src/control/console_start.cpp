#include "control/console_start.h"

#include <csignal>
#include <optional>
#include <string>

#include "output/destinations.h"
#include "output/run_time_error.h"
#include "terminal/console_signals.h"
#include "terminal/terminal.h"

namespace olitra {
namespace {

void warnAboutSmallScreen(const ScreenSize& size) {
    writeToStandardError("OLITRA: this terminal has " + std::to_string(size.columns) +
                         " columns and " + std::to_string(size.rows) +
                         " rows; the screens need 80 x 25.\n");
}

}  // namespace

void startConsole() {
    // A console write to a closed pipe then fails like any other console write, which the
    // program ignores, instead of killing it with records still buffered.
    std::signal(SIGPIPE, SIG_IGN);
    resetRun(0, 1);
    catchConsoleSignals();
    if (std::optional<ScreenSize> small = startTerminal()) warnAboutSmallScreen(*small);
}

}  // namespace olitra
