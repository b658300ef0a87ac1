// Test support: runs the built program as a user would, in a private temporary
// directory, with a scripted keyboard through a pipe, and reads OLITRA.OUT back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_launcher.h"

namespace olitra::testing {

struct ProgramRun {
    std::string whyNotStarted;  // the program could not be started as asked
    int exitStatus = -1;        // when it exited
    int signal = 0;             // when a signal ended it
    std::string out;            // every byte of the standard output
    std::string err;            // every byte of the standard error
    std::string report;         // OLITRA.OUT after the run ("" when missing or not a file)
    bool reportExists = false;
};

struct ProgramDirectory {
    ProgramDirectory() : directory("olitra-run"), path(directory.path) {}

    std::filesystem::path reportPath() const { return path / "OLITRA.OUT"; }
    // Runs the program here with `keyboard` as its standard input.
    ProgramRun run(const std::string& keyboard) const;
    // Runs the program here as `launch` asks (its directory is set to this one).
    ProgramRun run(Launch launch) const;

    TemporaryDirectory directory;
    std::filesystem::path path;
};

// Splits a report file into its lines, each without CR LF; fails the test on a line end
// that is not CR LF.
std::vector<std::string> reportLines(const std::string& report);

// The keyboard of a whole run for one lubricant: no information screens, a key for each
// pause, the eight answers and the final "DONE ?" answer.
std::string scriptForOneLubricant(const std::string& name, const std::string& numbers,
                                  const std::string& done = "y");

}  // namespace olitra::testing
