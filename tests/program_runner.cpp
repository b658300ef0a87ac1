#include "program_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "console_capture.h"

namespace olitra::testing {

ProgramDirectory::ProgramDirectory() {
    char pattern[] = "/tmp/olitra-run-XXXXXX";
    path = ::mkdtemp(pattern);
}

ProgramDirectory::~ProgramDirectory() {
    std::filesystem::remove_all(path);
}

ProgramRun ProgramDirectory::run(const std::string& keyboard) const {
    std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading before the script ends
    int toKeyboard[2];
    if (::pipe(toKeyboard) != 0) return {};
    const std::filesystem::path outPath = path / ".stdout";
    const std::filesystem::path errPath = path / ".stderr";
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toKeyboard[0], 0);
        ::close(toKeyboard[0]);
        ::close(toKeyboard[1]);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (::chdir(path.c_str()) != 0) ::_exit(126);
        ::execl(OLITRA_BINARY, "olitra", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toKeyboard[0]);
    std::size_t done = 0;
    while (done < keyboard.size()) {
        ssize_t n = ::write(toKeyboard[1], keyboard.data() + done, keyboard.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(toKeyboard[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    // Only a regular file is read back: a link to /dev/full or a FIFO would never end.
    result.reportExists = std::filesystem::exists(reportPath());
    if (std::filesystem::is_regular_file(reportPath())) result.report = readFile(reportPath());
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
