#include "cli/command_line.h"
#include "control/console_start.h"
#include "control/main_flow.h"

// Without arguments the interactive program, exactly as it always was; any argument is the
// command line for scripts, which never touches the console.
int main(int argc, char** argv) {
    if (argc <= 1) {
        olitra::startConsole();
        return olitra::runProgram();
    }
    return olitra::cli::run(argc, argv);
}
