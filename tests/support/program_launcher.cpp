/*
 * Runs another program as a child process and exchanges bytes with it over pipes. startProgram
 * builds everything the child needs before fork; the child then wires its descriptors and execs,
 * and a close-on-exec status pipe tells the parent whether that worked. From then on the shared
 * state is the RunningProgram: typeInto queues input, and waitForOutput and finishProgram drive
 * one poll loop that writes the input, collects both outputs and enforces the deadline.
 * finishProgram must come last, as it closes the input, drains the pipes and reaps the child. A
 * program left unfinished is killed and reaped by the destructor.
 */
#include "program_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace olitra::testing {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Where a failing child set-up writes its errno and reason; only valid in the child.
int childStatusFd = -1;

// Setting the descriptor to -1 makes a second call harmless, and it is how pump and the destructor
// know that a pipe is gone.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A bare name is looked up in PATH here, before fork, as a shell would.
std::string resolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    // Directories are tried from left to right, and an empty entry means the current directory:
    // "/a::/b" tries /a, then ".", then /b.
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
    }
    return program;
}

// A shell's child starts with the default disposition of every signal and an empty mask;
// the caller's own (SIGPIPE ignored by this process, say) must not leak into the program.
void resetSignals() {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The pointers borrow from locals of startProgram, which must stay alive and unmodified until fork
// has given the child its own copy.
struct ChildPlan {
    int input = -1;  // becomes 0; -1 with `closeInput` closes 0
    bool closeInput = false;
    int output = -1;
    int error = -1;
    const char* directory = nullptr;
    const char* program = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const std::function<void()>* setup = nullptr;
};

// The pipe ends are close-on-exec, but dup2 copies do not inherit that flag, so 0, 1 and 2 survive
// the exec while the originals vanish. The set-up function runs after the signal reset and the
// redirections, so signal settings it makes reach the program and anything it prints lands in the
// program's output.
[[noreturn]] void becomeProgram(const ChildPlan& plan) {
    resetSignals();
    if (plan.closeInput) {
        ::close(0);
    } else if (::dup2(plan.input, 0) < 0) {
        failBeforeExec("cannot set the standard input");
    }
    if (::dup2(plan.output, 1) < 0 || ::dup2(plan.error, 2) < 0) {
        failBeforeExec("cannot set the standard output");
    }
    // This comes before execve, so a relative program path containing a slash is resolved against
    // the launch directory, not the caller's.
    if (plan.directory != nullptr && ::chdir(plan.directory) != 0) {
        failBeforeExec("cannot enter the directory");
    }
    if (*plan.setup) (*plan.setup)();
    ::execve(plan.program, plan.argv, plan.envp);
    failBeforeExec("cannot run the program");
}

// The reason a child gave through the status pipe: errno as four bytes, then its text.
std::string readWhyNotStarted(int statusFd) {
    // Reading blocks until the child execs or exits. For a missing program the bytes are ENOENT
    // followed by the text, giving "cannot run the program: No such file or directory"; a
    // successful exec leaves no bytes and so an empty reason.
    std::string bytes;
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(statusFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (bytes.size() < sizeof(int)) return "";
    int error = 0;
    std::memcpy(&error, bytes.data(), sizeof error);
    return bytes.substr(sizeof error) + ": " + std::strerror(error);
}

std::string_view nameOf(std::string_view variable) {
    return variable.substr(0, variable.find('='));
}

// The program's environment as the launch asks: the given one or this process's, with the
// added variables in place of any of the same name.
std::vector<std::string> environmentOf(const Launch& launch) {
    std::vector<std::string> variables;
    if (launch.environment) {
        variables = *launch.environment;
    } else {
        for (char** v = environ; *v != nullptr; ++v) variables.emplace_back(*v);
    }
    for (const std::string& added : launch.addedEnvironment) {
        // Erasing before adding keeps one value per added name, and a later addition replaces an
        // earlier one: after "A=1" and "A=2" only "A=2" remains.
        std::erase_if(variables, [&](const std::string& v) { return nameOf(v) == nameOf(added); });
        variables.push_back(added);
    }
    return variables;
}

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Overlapping matches count, because the search resumes one byte after each hit: "aa" occurs twice
// in "aaa".
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Clearing the deadline makes the kill happen once, and lets the poll in pump and the wait4 in
// finishProgram block without a timeout afterwards.
void killAtDeadline(RunningProgram& p) {
    if (!p.deadline || std::chrono::steady_clock::now() < *p.deadline) return;
    ::kill(p.pid, SIGKILL);
    p.result.timedOut = true;
    p.deadline.reset();  // the pipes now end with the program
}

void writeInput(RunningProgram& p) {
    const std::size_t size = std::min(p.pendingInput.size(), kChunk);
    const ssize_t n = ::write(p.toInput, p.pendingInput.data(), size);
    // A pipe may take fewer bytes than offered, so only the accepted part is dropped; on EAGAIN or
    // EINTR the queue stays as it is for the next round.
    if (n > 0) {
        p.pendingInput.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
        p.pendingInput.clear();  // the program closed its input or ended: the rest is void
        closeFd(p.toInput);
    }
}

void readInto(int& fd, std::string& bytes, std::optional<std::size_t> limit) {
    char chunk[kChunk];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        closeFd(fd);
        return;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    // One read can overshoot the limit, so the text is cut back: with a limit of 10, a first read
    // of 64 bytes keeps 10.
    if (limit && bytes.size() >= *limit) {
        bytes.resize(*limit);
        closeFd(fd);  // the reader goes away, as `head -c` does
    }
}

// Moves bytes between this process and the program until `done` holds (true) or nothing
// is left to move (false).
template <typename Done>
bool pump(RunningProgram& p, Done done) {
    for (;;) {
        if (done()) return true;
        if (p.toInput >= 0 && p.pendingInput.empty() && p.closeInputWhenTaken) closeFd(p.toInput);
        pollfd fds[3];
        nfds_t count = 0;
        // An input pipe with nothing queued is left out of the poll, since it would be reported
        // writable at once and make the loop spin.
        const bool writing = p.toInput >= 0 && !p.pendingInput.empty();
        if (writing) fds[count++] = {p.toInput, POLLOUT, 0};
        if (p.fromOutput >= 0) fds[count++] = {p.fromOutput, POLLIN, 0};
        if (p.fromError >= 0) fds[count++] = {p.fromError, POLLIN, 0};
        if (count == 0 || (!writing && p.fromOutput < 0 && p.fromError < 0)) return false;
        int timeout = -1;
        if (p.deadline) {
            // Rounding up matters: 0.3 ms left becomes 1 ms, where truncation would give 0 and
            // poll would spin until the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *p.deadline - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR) return false;
        killAtDeadline(p);
        for (nfds_t i = 0; ready > 0 && i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == p.toInput) writeInput(p);
            if (fds[i].fd == p.fromOutput) readInto(p.fromOutput, p.result.out, p.outputReadLimit);
            if (fds[i].fd == p.fromError) readInto(p.fromError, p.result.err, std::nullopt);
        }
    }
}

}  // namespace

[[noreturn]] void failBeforeExec(const char* what) {
    // errno is saved first because the writes below may change it. The child leaves through _exit
    // so that it neither runs the parent's exit handlers nor flushes its copied stdio buffers.
    const int error = errno;
    (void)!::write(childStatusFd, &error, sizeof error);
    (void)!::write(childStatusFd, what, std::strlen(what));
    ::_exit(127);
}

RunningProgram::~RunningProgram() {
    closeFd(toInput);
    closeFd(fromOutput);
    closeFd(fromError);
    // The test on pid is essential: kill with -1 would signal every process this one may signal.
    // The finished flag guards against a reaped pid that now belongs to another process.
    if (pid > 0 && !finished) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

void startProgram(const Launch& launch, RunningProgram& p) {
    std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading its input is no fault here
    p.result = LaunchResult{};
    p.outputReadLimit = launch.outputReadLimit;
    p.closeInputWhenTaken = !launch.keepInputOpen;
    if (launch.timeLimit) p.deadline = std::chrono::steady_clock::now() + *launch.timeLimit;

    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    int statusPipe[2] = {-1, -1};
    ChildPlan plan;
    bool ready = ::pipe2(errorPipe, O_CLOEXEC) == 0 && ::pipe2(statusPipe, O_CLOEXEC) == 0;
    if (launch.inputKind == InputKind::Bytes) {
        ready = ready && ::pipe2(inputPipe, O_CLOEXEC) == 0;
        plan.input = inputPipe[0];
    } else if (launch.inputKind == InputKind::File) {
        plan.input = ::open(launch.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
        ready = ready && plan.input >= 0;
    } else {
        plan.closeInput = true;
    }
    if (launch.outputDescriptor) {
        plan.output = *launch.outputDescriptor;
    } else if (launch.outputFile) {
        plan.output =
            ::open(launch.outputFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ready = ready && plan.output >= 0;
    } else {
        ready = ready && ::pipe2(outputPipe, O_CLOEXEC) == 0;
        plan.output = outputPipe[1];
    }
    plan.error = errorPipe[1];

    const std::string program = resolveProgram(launch.program);
    // The program sees its name as the caller gave it in argv[0], not the path found in PATH.
    std::vector<std::string> arguments = {launch.program};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environmentOf(launch);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string directory = launch.directory.string();
    plan.directory = directory.empty() ? nullptr : directory.c_str();
    plan.program = program.c_str();
    plan.argv = argv.data();
    plan.envp = envp.data();
    plan.setup = &launch.childSetup;

    if (ready) {
        p.pid = ::fork();
        if (p.pid == 0) {
            childStatusFd = statusPipe[1];
            becomeProgram(plan);
        }
    }
    const int forkError = errno;
    // The parent must drop its copies of the child's ends before reading: a pipe reports end of
    // file only once no process holds its write end, so readWhyNotStarted would otherwise wait
    // forever.
    for (int* fd : {&inputPipe[0], &outputPipe[1], &errorPipe[1], &statusPipe[1]}) closeFd(*fd);
    if (launch.inputKind == InputKind::File && plan.input >= 0) ::close(plan.input);
    // A descriptor passed in by the caller stays open; only a file opened here is closed.
    if (!launch.outputDescriptor && launch.outputFile && plan.output >= 0) ::close(plan.output);
    p.toInput = inputPipe[1];
    p.fromOutput = outputPipe[0];
    p.fromError = errorPipe[0];
    if (!ready || p.pid < 0) {
        p.result.whyNotStarted =
            std::string("cannot prepare the child: ") + std::strerror(forkError);
        closeFd(statusPipe[0]);
        p.pid = -1;
        return;
    }
    // A successful exec closes the status pipe without a word.
    p.result.whyNotStarted = readWhyNotStarted(statusPipe[0]);
    closeFd(statusPipe[0]);
    // Each pipe end has its own status flags, so the program's ends stay blocking as it would
    // expect.
    for (int fd : {p.toInput, p.fromOutput, p.fromError}) {
        if (fd >= 0) setNonBlocking(fd);
    }
    p.pendingInput = launch.inputKind == InputKind::Bytes ? launch.input : "";
}

// This only queues the bytes; they move during the next waitForOutput or finishProgram.
void typeInto(RunningProgram& p, std::string_view bytes) {
    p.pendingInput.append(bytes);
}

// The count covers all output since the start, not since the last call, so waiting for a second
// identical prompt needs times = 2. The result is false when the output ends first.
bool waitForOutput(RunningProgram& p, std::string_view text, int times) {
    return pump(p,
                [&] { return occurrences(p.result.out, text) >= static_cast<std::size_t>(times); });
}

LaunchResult finishProgram(RunningProgram& p, std::optional<std::chrono::milliseconds> timeLimit) {
    if (p.pid <= 0 || p.finished) return p.result;
    // A limit given here replaces the one from the launch and counts from now.
    if (timeLimit) p.deadline = std::chrono::steady_clock::now() + *timeLimit;
    p.closeInputWhenTaken = true;
    // The pipes are drained before waiting, because a program blocked on a full pipe would never
    // exit.
    pump(p, [] { return false; });
    int status = 0;
    rusage usage{};
    for (;;) {
        // Output closed early (a read limit) leaves the time limit to be kept here.
        const pid_t done = ::wait4(p.pid, &status, p.deadline ? WNOHANG : 0, &usage);
        if (done == p.pid) break;
        if (done < 0 && errno != EINTR) return p.result;
        // Zero comes back only while a deadline is set. Once killAtDeadline clears it, the next
        // wait4 blocks until the child is reaped.
        if (done == 0) {
            killAtDeadline(p);
            ::usleep(1000);
        }
    }
    p.finished = true;
    if (WIFEXITED(status)) p.result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) p.result.signal = WTERMSIG(status);
    p.result.peakResidentKilobytes = usage.ru_maxrss;
    return p.result;
}

LaunchResult runProgram(const Launch& launch) {
    RunningProgram program;
    startProgram(launch, program);
    // A child that failed before exec is still unreaped here; the destructor collects it.
    if (!program.result.started()) return program.result;
    return finishProgram(program);
}

}  // namespace olitra::testing
