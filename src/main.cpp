#include "control/console_start.h"
#include "control/main_flow.h"

// Command-line arguments and the environment are ignored: the program has no settings.
int main() {
    olitra::startConsole();
    return olitra::runProgram();
}
