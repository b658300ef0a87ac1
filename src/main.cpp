#include <csignal>

#include "output/console_stream.h"
#include "output/destinations.h"

int main() {
    // A console write to a closed pipe then fails like any other console write, which the
    // program ignores, instead of killing it with records still buffered.
    std::signal(SIGPIPE, SIG_IGN);
    olitra::attachConsole(0, 1);
    olitra::openFileDestination("OLITRA.OUT", 1);
    olitra::closeAllDestinations();
    return 0;
}
