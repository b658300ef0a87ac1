// The whole program on a batch of 10,000 lubricants in one run, scripted through a pipe with
// its screen going to /dev/null, against the floor of what it has to do: cat writing the
// same screen bytes to /dev/null and the same report bytes to a file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_launcher.h"

namespace {

namespace fs = std::filesystem;
using olitra::testing::InputKind;
using olitra::testing::Launch;
using olitra::testing::LaunchResult;
using olitra::testing::runProgram;
using olitra::testing::TemporaryDirectory;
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
    bool cleanExit = false;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs program with `input` as its standard input (a pipe fed from here; closed when none)
// and `output` as its standard output, in dir: wall time from start to end, and the
// child's peak resident memory.
ChildResult runChild(const std::string& program, std::vector<std::string> arguments,
                     const std::string* input, const fs::path& output, const fs::path& dir) {
    Launch launch;
    launch.program = program;
    launch.arguments = std::move(arguments);
    launch.inputKind = input != nullptr ? InputKind::Bytes : InputKind::Closed;
    if (input != nullptr) launch.input = *input;
    launch.outputFile = output;
    launch.directory = dir;
    const Clock::time_point start = Clock::now();
    const LaunchResult run = runProgram(launch);
    ChildResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cleanExit = run.exitedWith(0);
    result.peakKilobytes = run.peakResidentKilobytes;
    return result;
}

// A private directory with the script and, from one capture run, the bytes the program
// writes to its screen and its report: cat's input for the baseline.
struct Batch {
    Batch() : directory("olitra-batch"), dir(directory.path) {
        script = batchScript();
        const ChildResult capture = runChild(OLITRA_BINARY, {}, &script, screenCopy(), dir);
        captured = capture.cleanExit && fs::exists(report());
        if (captured) fs::rename(report(), reportCopy());
    }

    fs::path report() const { return dir / "OLITRA.OUT"; }
    fs::path screenCopy() const { return dir / "screen.bytes"; }
    fs::path reportCopy() const { return dir / "report.bytes"; }

    TemporaryDirectory directory;
    fs::path dir;
    std::string script;
    bool captured = false;
};

void BM_BatchOf10000Lubricants(benchmark::State& state) {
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
            runChild(OLITRA_BINARY, {}, &batch.script, "/dev/null", batch.dir);
        if (!program.cleanExit || fs::file_size(batch.report()) != reportSize) {
            state.SkipWithError("the program failed or wrote another report");
            return;
        }
        fs::remove(batch.report());
        const ChildResult screen =
            runChild("cat", {batch.screenCopy()}, nullptr, "/dev/null", batch.dir);
        const ChildResult report =
            runChild("cat", {batch.reportCopy()}, nullptr, batch.report(), batch.dir);
        if (!screen.cleanExit || !report.cleanExit) {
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
