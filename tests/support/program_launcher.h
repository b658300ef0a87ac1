// Test support: starts a program as a user's shell would and collects everything it did.
// The end-to-end tests, the benchmarks and the program fuzzer share it, so it uses neither
// GoogleTest nor the program's own code: POSIX and the standard library only.
//
// The child starts with every signal at its default disposition and none blocked, like a
// command a shell starts; its standard output and error are pipes read by this process (or
// a file, when one is given), so that the program meets a reader that can stop early.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"

namespace olitra::testing {

enum class InputKind {
    Bytes,   // a pipe carrying `input`, closed after it unless `keepInputOpen`
    File,    // the file `inputFile`, opened for reading
    Closed,  // descriptor 0 closed
};

struct Launch {
    // A path, or a bare name searched in PATH. The built olitra where the target knows it.
#ifdef OLITRA_BINARY
    std::string program = OLITRA_BINARY;
#else
    std::string program;
#endif
    std::vector<std::string> arguments;  // after the program's name

    InputKind inputKind = InputKind::Bytes;
    std::string input;
    std::filesystem::path inputFile;
    bool keepInputOpen = false;  // the caller types more and closes (RunningProgram)

    std::filesystem::path directory;  // where the program runs; empty: here

    // Standard output into this file instead of being captured (/dev/null, a report).
    std::optional<std::filesystem::path> outputFile;
    // Standard output onto this descriptor of the caller's, which stays the caller's to read
    // or not and to close: a pipe nobody reads, so that the program's writes block; a memory
    // file. Neither read nor closed here; a descriptor above 2.
    std::optional<int> outputDescriptor;
    // The reader of the standard output stops after this many bytes and closes its end,
    // like `| head -c N`.
    std::optional<std::size_t> outputReadLimit;

    // After this long the program is killed (SIGKILL) and the run marked as timed out.
    std::optional<std::chrono::milliseconds> timeLimit;

    // The whole environment of the program ("NAME=value"); none given: this process's.
    std::optional<std::vector<std::string>> environment;
    // Variables ("NAME=value") added to that environment, each replacing one of its name.
    std::vector<std::string> addedEnvironment;

    // Runs in the child after its descriptors are in place and before exec: rlimits, signal
    // dispositions, closed descriptors, a change of user. Between fork and exec only
    // async-signal-safe calls; a failure is reported with failBeforeExec.
    std::function<void()> childSetup;
};

struct LaunchResult {
    std::string whyNotStarted;  // the child could not be set up or exec failed
    int exitStatus = -1;        // when it exited
    int signal = 0;             // when a signal ended it
    bool timedOut = false;
    std::string out;  // every byte of the standard output read (up to outputReadLimit)
    std::string err;  // every byte of the standard error
    long peakResidentKilobytes = 0;

    bool started() const { return whyNotStarted.empty(); }
    bool exitedWith(int status) const { return started() && signal == 0 && exitStatus == status; }
};

// In childSetup: gives up the start with `what` and errno as the reason. Async-signal-safe.
[[noreturn]] void failBeforeExec(const char* what);

// A started program whose standard input may stay open, for tests that act while it waits.
struct RunningProgram {
    pid_t pid = -1;
    int toInput = -1;
    int fromOutput = -1;
    int fromError = -1;
    std::string pendingInput;  // not yet taken by the pipe
    bool closeInputWhenTaken = true;
    std::optional<std::size_t> outputReadLimit;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    LaunchResult result;  // out and err grow as they are read
    bool finished = false;

    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // A program still running is killed and reaped.
    ~RunningProgram();
};

// Starts the program; result.whyNotStarted says why when it could not.
void startProgram(const Launch& launch, RunningProgram& program);

// Adds bytes to the standard input (kept open by keepInputOpen).
void typeInto(RunningProgram& program, std::string_view bytes);

// Reads the program's output until the standard output shows `text` `times` times; false
// when the output ends or the deadline passes first.
bool waitForOutput(RunningProgram& program, std::string_view text, int times = 1);

// Closes the standard input once its bytes are taken, reads the output to its end, waits
// for the program and returns what it did. A time limit given here counts from now and
// takes the place of the launch's: a program that ends only when told, say by a signal
// just sent, is given this long to do it.
LaunchResult finishProgram(RunningProgram& program,
                           std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);

// startProgram and finishProgram in one.
LaunchResult runProgram(const Launch& launch);

}  // namespace olitra::testing
