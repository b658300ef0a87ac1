// The whole program on a batch of 10,000 lubricants in one run, scripted through a pipe with
// its screen going to /dev/null, against the floor of what it has to do: cat writing the
// same screen bytes to /dev/null and the same report bytes to a file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLubricants = 10000;

// One run: no information screens and a key for the description's pause; then per
// lubricant the name, the seven numbers, a key for the pause between the pages and the
// answer to "DONE ?". The numbers vary a little, so that the rows differ, and stay inside
// what the model computes without a failure.
std::string batchScript() {
    std::string script = "n\nk";
    char numbers[160];
    for (int i = 0; i < kLubricants; ++i) {
        std::snprintf(numbers, sizeof numbers, "Batch oil %d\n%g\n%g\n100\n%g\n210\n%d\n10\nk", i,
                      30 + (i % 50) * 0.1, 32 + (i % 37) * 0.5, 5.4 + (i % 23) * 0.05,
                      100 + i % 11);
        script += numbers;
        script += i + 1 < kLubricants ? "n\n" : "y\n";
    }
    return script;
}

struct ChildResult {
    int status = -1;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Starts program with `input` as its standard input (a pipe fed from here, when given) and
// `output` as its standard output, in dir, and waits for it: wall time from start to end,
// and the child's peak resident memory.
ChildResult runChild(const char* program, const char* argument, const std::string* input,
                     const fs::path& output, const fs::path& dir) {
    int keyboard[2] = {-1, -1};
    if (input != nullptr && ::pipe(keyboard) != 0) return {};
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (input != nullptr) {
            ::dup2(keyboard[0], 0);
            ::close(keyboard[0]);
            ::close(keyboard[1]);
        }
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execlp(program, program, argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (input != nullptr) {
        ::close(keyboard[0]);
        std::size_t done = 0;
        while (done < input->size()) {
            const ssize_t n = ::write(keyboard[1], input->data() + done, input->size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(keyboard[1]);
    }
    ChildResult result;
    rusage usage{};
    ::wait4(child, &result.status, 0, &usage);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

bool exitedCleanly(const ChildResult& result) {
    return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
}

// A private directory with the script and, from one capture run, the bytes the program
// writes to its screen and its report: cat's input for the baseline.
struct Batch {
    Batch() {
        char pattern[] = "/tmp/olitra-batch-XXXXXX";
        dir = ::mkdtemp(pattern);
        script = batchScript();
        const ChildResult capture = runChild(OLITRA_BINARY, nullptr, &script, screenCopy(), dir);
        captured = exitedCleanly(capture) && fs::exists(report());
        if (captured) fs::rename(report(), reportCopy());
    }
    ~Batch() { fs::remove_all(dir); }

    fs::path report() const { return dir / "OLITRA.OUT"; }
    fs::path screenCopy() const { return dir / "screen.bytes"; }
    fs::path reportCopy() const { return dir / "report.bytes"; }

    fs::path dir;
    std::string script;
    bool captured = false;
};

void BM_BatchOf10000Lubricants(benchmark::State& state) {
    std::signal(SIGPIPE, SIG_IGN);
    static const Batch batch;
    if (!batch.captured) {
        state.SkipWithError("the capture run of the program failed");
        return;
    }
    const auto reportSize = fs::file_size(batch.reportCopy());
    double programSeconds = 0;
    double catSeconds = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        // Each side writes a new report file: cutting the last run's file is no part of it.
        fs::remove(batch.report());
        const ChildResult program =
            runChild(OLITRA_BINARY, nullptr, &batch.script, "/dev/null", batch.dir);
        if (!exitedCleanly(program) || fs::file_size(batch.report()) != reportSize) {
            state.SkipWithError("the program failed or wrote another report");
            return;
        }
        fs::remove(batch.report());
        const ChildResult screen =
            runChild("cat", batch.screenCopy().c_str(), nullptr, "/dev/null", batch.dir);
        const ChildResult report =
            runChild("cat", batch.reportCopy().c_str(), nullptr, batch.report(), batch.dir);
        if (!exitedCleanly(screen) || !exitedCleanly(report)) {
            state.SkipWithError("cat failed");
            return;
        }
        programSeconds += program.seconds;
        catSeconds += screen.seconds + report.seconds;
        peakKilobytes = std::max(peakKilobytes, program.peakKilobytes);
        state.SetIterationTime(program.seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["program_s"] = programSeconds / runs;
    state.counters["cat_s"] = catSeconds / runs;
    state.counters["ratio"] = programSeconds / catSeconds;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes) / 1024;
}
BENCHMARK(BM_BatchOf10000Lubricants)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
