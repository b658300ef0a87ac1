#include "program_runner.h"

#include <gtest/gtest.h>

namespace olitra::testing {

ProgramRun ProgramDirectory::run(const std::string& keyboard) const {
    Launch launch;
    launch.input = keyboard;
    return run(std::move(launch));
}

ProgramRun ProgramDirectory::run(Launch launch) const {
    launch.directory = path;
    const LaunchResult launched = runProgram(launch);
    ProgramRun result;
    result.whyNotStarted = launched.whyNotStarted;
    result.exitStatus = launched.exitStatus;
    result.signal = launched.signal;
    result.out = launched.out;
    result.err = launched.err;
    // Only a regular file is read back: a link to /dev/full or a FIFO would never end.
    std::error_code ignored;
    result.reportExists = std::filesystem::exists(reportPath(), ignored);
    if (std::filesystem::is_regular_file(reportPath(), ignored)) {
        result.report = readFile(reportPath());
    }
    return result;
}

std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "report ends without CR LF: " << report.substr(start);
            break;
        }
        std::string line = report.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in line " << lines.size() + 1;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

std::string scriptForOneLubricant(const std::string& name, const std::string& numbers,
                                  const std::string& done) {
    return "n\nk" + name + "\n" + numbers + "k" + done + "\n";
}

}  // namespace olitra::testing
