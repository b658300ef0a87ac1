// The command line for scripts: `olitra table ...` and the options every program has.
#pragma once

namespace olitra::cli {

// Parses the arguments and runs the command they name; returns the exit status (2 for a
// usage error, after a one-line message and the usage line on standard error).
int run(int argc, char** argv);

}  // namespace olitra::cli
