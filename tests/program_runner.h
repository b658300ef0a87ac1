// Test support: runs the built program as a user would, in a private temporary
// directory, with a scripted keyboard through a pipe.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace olitra::testing {

struct ProgramRun {
    int exitStatus = -1;  // the exit status, or 128 + the signal that ended the program
    std::string out;      // every byte of the standard output
    std::string err;      // every byte of the standard error
    std::string report;   // OLITRA.OUT after the run ("" when missing)
    bool reportExists = false;
};

struct ProgramDirectory {
    ProgramDirectory();
    ~ProgramDirectory();
    ProgramDirectory(const ProgramDirectory&) = delete;
    ProgramDirectory& operator=(const ProgramDirectory&) = delete;

    std::filesystem::path reportPath() const { return path / "OLITRA.OUT"; }
    // Runs the program here with `keyboard` as its standard input.
    ProgramRun run(const std::string& keyboard) const;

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
