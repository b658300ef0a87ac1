// The whole program in pipe mode, with the fuzzed bytes as its keyboard. Each input runs
// the sanitized olitra binary of this build as a child process in a private temporary
// directory, under a time limit kept by this parent: a run that does not end in time is a
// hang and counts as a finding. Every run must end with one of the program's exit statuses
// and leave OLITRA.OUT as whole records, each ending in CR LF; a normal end must also have
// written whole lubricant reports and the stop message.
//
// libFuzzer sees the coverage of this parent only, not of the child. So that inputs with
// new behaviour still join the corpus, each run's outcome (exit status, error code, pages
// written, screen output size) is counted in libFuzzer's extra counters.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;
using olitra::fuzz::fail;
using olitra::fuzz::require;

constexpr auto kTimeLimit = std::chrono::seconds(5);
constexpr int kLinesPerPage = 66;
constexpr int kLinesPerLubricant = 2 * kLinesPerPage;
constexpr std::string_view kStopMessage = "\r\nStop - Program terminated.\r\n\r\n";

// Run outcomes, counted as coverage; see the head of the file.
constexpr std::size_t kOutcomeCounters = 4096;
__attribute__((used, section("__libfuzzer_extra_counters")))
std::uint8_t outcomeCounters[kOutcomeCounters];

struct TemporaryDirectory {
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "olitra-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "no temporary directory");
        path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    fs::path path;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(out.good(), "cannot write " + path.string());
}

struct ProgramRun {
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    std::string out;
    std::string err;
    std::string report;
    bool reportExists = false;
};

// The child's environment: PATH and the sanitizer settings only, so that a sanitizer finding
// aborts (a signal here) rather than exiting with status 1, which the program uses itself.
struct ChildEnvironment {
    ChildEnvironment() {
        const char* path = std::getenv("PATH");  // where a sanitizer finds its symbolizer
        if (path != nullptr) variables.push_back(std::string("PATH=") + path);
        variables.push_back("ASAN_OPTIONS=abort_on_error=1:detect_leaks=1");
        variables.push_back("UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1");
        for (std::string& v : variables) pointers.push_back(v.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> variables;
    std::vector<char*> pointers;
};

// Between fork and exec only async-signal-safe calls: the paths are made beforehand.
[[noreturn]] void execProgram(const char* keyboard, const char* out, const char* err,
                              const char* directory, char* const* environment) {
    const int in = ::open(keyboard, O_RDONLY);
    const int outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || outFd < 0 || errFd < 0) ::_exit(126);
    if (::dup2(in, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
    if (::chdir(directory) != 0) ::_exit(126);
    char name[] = "olitra";
    char* const argv[] = {name, nullptr};
    ::execve(OLITRA_BINARY, argv, environment);
    ::_exit(127);
}

// Waits for the child until the time limit; a child still running then is killed, and
// the run is a hang.
int waitWithinTimeLimit(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        require(done == 0 || errno == EINTR, "waitpid failed");
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            fail("hang: the program did not end within 5 seconds");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

ProgramRun runProgram(std::string_view keyboard) {
    static const ChildEnvironment environment;
    TemporaryDirectory temporary;
    const fs::path work = temporary.path / "work";
    fs::create_directory(work);
    const std::string keyboardPath = (temporary.path / "keyboard").string();
    const std::string outPath = (temporary.path / "stdout").string();
    const std::string errPath = (temporary.path / "stderr").string();
    writeFile(keyboardPath, keyboard);

    const pid_t child = ::fork();
    require(child >= 0, "fork failed");
    if (child == 0) {
        execProgram(keyboardPath.c_str(), outPath.c_str(), errPath.c_str(), work.c_str(),
                    environment.pointers.data());
    }
    const int status = waitWithinTimeLimit(child);
    ProgramRun run;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    run.reportExists = fs::exists(work / "OLITRA.OUT");
    if (run.reportExists) run.report = readFile(work / "OLITRA.OUT");
    return run;
}

[[noreturn]] void failWithChildOutput(const std::string& what, const ProgramRun& run) {
    std::fprintf(stderr, "---- standard error of the program:\n%s\n----\n", run.err.c_str());
    fail(what);
}

bool isProgramExitStatus(int status) {
    return status == 0 || status == 1 || status == 129 || status == 131 || status == 132;
}

// Every CR is followed by LF, every LF follows a CR, and the file ends with CR LF unless
// it is empty.
void checkWholeRecords(const std::string& report) {
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\r') require(i + 1 < report.size() && report[i + 1] == '\n', "stray CR");
        if (report[i] == '\n') require(i > 0 && report[i - 1] == '\r', "stray LF");
    }
    require(report.empty() || report.ends_with("\r\n"), "the report ends inside a record");
}

std::size_t countLines(const std::string& report) {
    return static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
}

void checkRun(const ProgramRun& run) {
    if (run.signal != 0) {
        failWithChildOutput("the program was ended by signal " + std::to_string(run.signal), run);
    }
    if (!isProgramExitStatus(run.exitStatus)) {
        failWithChildOutput("exit status " + std::to_string(run.exitStatus), run);
    }
    require(run.reportExists, "no OLITRA.OUT: it is created at the start of every run");
    checkWholeRecords(run.report);
    const std::size_t lines = countLines(run.report);
    if (run.exitStatus == 0) {
        require(run.err.empty(), "a normal end with output on the standard error");
        require(run.out.ends_with(kStopMessage), "a normal end without the stop message");
        require(lines > 0 && lines % kLinesPerLubricant == 0,
                "a normal end with " + std::to_string(lines) + " report lines");
    } else {
        require(
            run.err.starts_with("\r\n") && run.err.find("run-time error ") != std::string::npos,
            "exit status " + std::to_string(run.exitStatus) + " without a run-time error report");
    }
}

// The error code behind "run-time error ", such as F6103 or M6201; empty on a normal end.
std::string_view errorCode(const std::string& err) {
    constexpr std::string_view kMarker = "run-time error ";
    const std::size_t at = err.find(kMarker);
    if (at == std::string::npos) return {};
    return std::string_view(err).substr(at + kMarker.size(), 5);
}

void countOutcome(const ProgramRun& run) {
    std::ostringstream outcome;
    outcome << run.exitStatus << ' ' << errorCode(run.err) << ' '
            << std::min<std::size_t>(countLines(run.report) / kLinesPerPage, 32) << ' '
            << std::bit_width(run.out.size());
    const std::size_t index = std::hash<std::string>{}(outcome.str()) % kOutcomeCounters;
    ++outcomeCounters[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ProgramRun run = runProgram(std::string_view(reinterpret_cast<const char*>(data), size));
    checkRun(run);
    countOutcome(run);
    return 0;
}
