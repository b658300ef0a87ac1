// The whole program on a batch of 3,000 lubricants in one run, its answers read from a file
// and its screen written to a file, against the floor of what it has to do: cat copying the
// same screen bytes to a file and the same report bytes to another. The two sides take
// turns, 15 runs each, and the medians are compared: these machines are noisy.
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

constexpr int kLubricants = 3000;
constexpr int kRuns = 15;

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

// Runs program with the file `input` as its standard input (closed when empty) and `output`
// as its standard output, in dir: wall time from start to end, and the child's peak
// resident memory.
ChildResult runChild(const std::string& program, std::vector<std::string> arguments,
                     const fs::path& input, const fs::path& output, const fs::path& dir) {
    Launch launch;
    launch.program = program;
    launch.arguments = std::move(arguments);
    launch.inputKind = input.empty() ? InputKind::Closed : InputKind::File;
    launch.inputFile = input;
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
        std::FILE* file = std::fopen(answers().c_str(), "wb");
        const std::string script = batchScript();
        const bool saved =
            file != nullptr && std::fwrite(script.data(), 1, script.size(), file) == script.size();
        if (file != nullptr) std::fclose(file);
        const ChildResult capture = runChild(OLITRA_BINARY, {}, answers(), screenCopy(), dir);
        captured = saved && capture.cleanExit && fs::exists(report());
        if (captured) fs::rename(report(), reportCopy());
    }

    fs::path answers() const { return dir / "answers.txt"; }
    fs::path report() const { return dir / "OLITRA.OUT"; }
    fs::path screen() const { return dir / "screen.out"; }
    fs::path screenCopy() const { return dir / "screen.bytes"; }
    fs::path reportCopy() const { return dir / "report.bytes"; }

    TemporaryDirectory directory;
    fs::path dir;
    bool captured = false;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_BatchOf3000LubricantsAgainstCat(benchmark::State& state) {
    static const Batch batch;
    if (!batch.captured) {
        state.SkipWithError("the capture run of the program failed");
        return;
    }
    const auto reportSize = fs::file_size(batch.reportCopy());
    std::vector<double> programSeconds;
    std::vector<double> catSeconds;
    long peakKilobytes = 0;
    for (auto _ : state) {
        // Each side writes new output files: cutting the last run's files is no part of it.
        fs::remove(batch.report());
        fs::remove(batch.screen());
        const ChildResult program =
            runChild(OLITRA_BINARY, {}, batch.answers(), batch.screen(), batch.dir);
        if (!program.cleanExit || fs::file_size(batch.report()) != reportSize) {
            state.SkipWithError("the program failed or wrote another report");
            return;
        }
        fs::remove(batch.report());
        fs::remove(batch.screen());
        const ChildResult screen =
            runChild("cat", {batch.screenCopy()}, {}, batch.screen(), batch.dir);
        const ChildResult report =
            runChild("cat", {batch.reportCopy()}, {}, batch.report(), batch.dir);
        if (!screen.cleanExit || !report.cleanExit) {
            state.SkipWithError("cat failed");
            return;
        }
        programSeconds.push_back(program.seconds);
        catSeconds.push_back(screen.seconds + report.seconds);
        peakKilobytes = std::max(peakKilobytes, program.peakKilobytes);
        state.SetIterationTime(program.seconds);
    }
    state.counters["program_median_ms"] = median(programSeconds) * 1000;
    state.counters["cat_median_ms"] = median(catSeconds) * 1000;
    state.counters["ratio"] = median(programSeconds) / median(catSeconds);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes) / 1024;
}
BENCHMARK(BM_BatchOf3000LubricantsAgainstCat)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
