/*
 * Runs a bash script inside a private tmux server, so that tests can type into a program and look
 * at its screen. Each action becomes a tmux command sent through runTmux, which starts a tmux
 * client, collects its output and waits for it to end. The constructor starts the server under a
 * unique name, and the later calls reach the same server by that name. Since the program answers
 * in its own time, the waiting methods poll the screen, the terminal's settings or the file system
 * until a condition holds or a shared deadline passes. The destructor stops the server first, then
 * waits for the script's shell and removes the socket.
 */
#include "tmux_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "console_capture.h"

namespace olitra::testing {
namespace {

// Generous, for a loaded two-core machine; a passing test never waits this long.
constexpr std::chrono::seconds kDeadline{20};
// The pause between two looks, so that a waiting test leaves the processor to the program it waits
// for.
constexpr std::chrono::milliseconds kPollInterval{15};

// The status is tmux's exit code, 127 when tmux could not be executed, or -1 when the pipe failed
// or a signal ended the child.
struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs tmux with the arguments, its standard output captured.
CommandResult runTmux(const std::string& server, const std::vector<std::string>& arguments) {
    // The -L name selects this terminal's own server, -u makes tmux use UTF-8, and /dev/null as
    // configuration keeps a user's settings from changing the tests.
    std::vector<std::string> argv = {"tmux", "-u", "-L", server, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int out[2];
    if (::pipe(out) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 2);
        ::close(out[0]);
        ::close(out[1]);
        ::unsetenv("TMUX");  // never the tmux the tests themselves may run in
        ::setenv("LC_ALL", "C.UTF-8", 1);
        // execvp wants writable char pointers ended by a null. They point into the strings of
        // argv, which must therefore stay unchanged until the call.
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp("tmux", args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    CommandResult result;
    char chunk[4096];
    // Reads to the end of the output before waiting for the child: a child blocked on a full pipe
    // would never exit. The end is only seen because the parent has closed its own copy of the
    // write end. A read interrupted by a signal is repeated.
    for (;;) {
        ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n > 0) {
            result.out.append(chunk, static_cast<std::size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The process id keeps test programs running side by side apart, and the counter keeps terminals
// within one process apart, as in olitra-test-4711-0 and olitra-test-4711-1.
std::string uniqueServerName() {
    static std::atomic<int> counter{0};
    return "olitra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Empty lines in the middle are kept, so indexes match screen rows, but the final newline adds no
// line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string withoutTrailingBlanks(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// True while the process runs; a zombie has ended, whoever reaps it.
bool isRunning(int pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // search is for the last one. The state letter follows two places on: in "42 (bash) S 1" the
    // parenthesis is at 8 and the S at 10. Text without a parenthesis counts as not running.
    std::size_t afterName = stat.rfind(')');
    return afterName != std::string::npos && afterName + 2 < stat.size() &&
           stat[afterName + 2] != 'Z';
}

}  // namespace

// Gives 3 for "   Oil" and -1 for a row that is empty or all spaces. A row number outside the
// screen throws, because of at().
int TerminalScreen::firstColumn(int row) const {
    const std::string& text = rows.at(static_cast<std::size_t>(row));
    int column = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
        if (c != ' ') return column;
        ++column;
    }
    return -1;
}

std::string describe(const TerminalScreen& screen) {
    std::string text = "cursor at column " + std::to_string(screen.cursorColumn) + ", row " +
                       std::to_string(screen.cursorRow) + "\n";
    for (std::size_t r = 0; r < screen.rows.size(); ++r) {
        // Single-digit row numbers get a blank in front, so that the bars line up from row 9 to
        // row 10.
        text += (r < 10 ? " " : "") + std::to_string(r) + "|" + screen.rows[r] + "\n";
    }
    return text;
}

TmuxTerminal::TmuxTerminal(const std::filesystem::path& dir, const std::filesystem::path& script,
                           int columns_, int rows_)
    : server(uniqueServerName()), columns(columns_), rows(rows_) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    // One tmux call carries all the commands, and they run in order: new-session is what starts
    // the server, yet the options must be set before the session exists. The ";" arguments
    // separate the commands.
    CommandResult result = runTmux(server, {"set-option",
                                            "-g",
                                            "default-size",
                                            size,
                                            ";",  //
                                            "set-option",
                                            "-g",
                                            "status",
                                            "off",
                                            ";",  //
                                            "new-session",
                                            "-d",
                                            "-x",
                                            std::to_string(columns),
                                            "-y",
                                            std::to_string(rows),
                                            "-c",
                                            dir.string(),
                                            "bash " + script.string(),
                                            ";",  //
                                            "resize-window",
                                            "-x",
                                            std::to_string(columns),
                                            "-y",
                                            std::to_string(rows)});
    started = result.status == 0;
    // When tmux prints nothing, panePid stays -1 and the socket path stays empty, and the
    // destructor then skips the wait and the removal.
    std::istringstream pane(
        runTmux(server, {"display-message", "-p", "#{pane_pid} #{socket_path}"}).out);
    std::string socket;
    pane >> panePid >> socket;
    socketPath = socket;
}

TmuxTerminal::~TmuxTerminal() {
    runTmux(server, {"kill-server"});
    // The hung-up script and program end on their own; they may still write to their
    // directory, so the caller removes it only after this.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    // The wait is bounded, so a script that ignores the hang-up delays the test but cannot block
    // it forever.
    while (panePid > 0 && isRunning(panePid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
    }
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!socketPath.empty()) std::filesystem::remove(socketPath, ignored);
}

TerminalScreen TmuxTerminal::screen() const {
    // Text and cursor are fetched in one tmux call, so that they belong together as closely as
    // possible. The cursor's line is printed last and is taken off the rows below.
    CommandResult result = runTmux(
        server, {"capture-pane", "-p", ";", "display-message", "-p", "#{cursor_x} #{cursor_y}"});
    std::vector<std::string> lines = splitLines(result.out);
    TerminalScreen screen;
    if (!lines.empty()) {  // nothing when the server is gone
        std::istringstream cursor(lines.back());
        cursor >> screen.cursorColumn >> screen.cursorRow;
        lines.pop_back();
    }
    // The result has exactly `rows` entries, even when tmux returned nothing, so a condition may
    // index a row within the terminal's size without checking first.
    lines.resize(static_cast<std::size_t>(rows));
    for (std::string& line : lines) screen.rows.push_back(withoutTrailingBlanks(line));
    return screen;
}

std::vector<std::string> TmuxTerminal::rowsWithAttributes() const {
    return splitLines(runTmux(server, {"capture-pane", "-p", "-e"}).out);
}

// With -l, tmux takes the text as characters: "Enter" types five letters here, whereas press sends
// the key.
void TmuxTerminal::type(std::string_view text) const {
    runTmux(server, {"send-keys", "-l", std::string(text)});
}

void TmuxTerminal::press(std::string_view key) const {
    runTmux(server, {"send-keys", std::string(key)});
}

bool TmuxTerminal::resize(int newColumns, int newRows) {
    runTmux(server,
            {"resize-window", "-x", std::to_string(newColumns), "-y", std::to_string(newRows)});
    // The new size is stored before the wait and stays stored if the wait fails; screen() uses it
    // for its number of rows.
    columns = newColumns;
    rows = newRows;
    // tmux hands a pane its new size a moment later: wait until the pane's terminal has it,
    // for then the kernel has sent the program its SIGWINCH.
    std::string tty = runTmux(server, {"display-message", "-p", "#{pane_tty}"}).out;
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    // O_NOCTTY keeps the pane's terminal from becoming the controlling terminal of the test
    // process.
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    bool resized = false;
    while (!resized && std::chrono::steady_clock::now() < deadline) {
        winsize size{};
        // Both dimensions must match, so a size from before the change does not end the wait.
        resized = ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col == newColumns &&
                  size.ws_row == newRows;
        if (!resized) std::this_thread::sleep_for(kPollInterval);
    }
    ::close(fd);
    return resized;
}

void TmuxTerminal::press(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    runTmux(server, arguments);
}

bool TmuxTerminal::waitFor(const std::function<bool(const TerminalScreen&)>& wanted,
                           TerminalScreen& last) const {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
        // The screen is read and tested before the clock is checked, so at least one look happens,
        // and on a timeout `last` holds the very screen that was refused.
        last = screen();
        if (wanted(last)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool TmuxTerminal::waitForSingleKeyRead() const {
    std::string tty = runTmux(server, {"display-message", "-p", "#{pane_tty}"}).out;
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    bool singleKey = false;
    for (;;) {
        termios modes{};
        // The modes belong to the terminal, not to the descriptor, so the test sees here what the
        // program has set. A failed query counts as not ready and is tried again.
        singleKey = ::tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
        if (singleKey || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    ::close(fd);
    return singleKey;
}

bool TmuxTerminal::bringToDataEntry(TerminalScreen& last) const {
    // The information question on the bottom row, the cursor behind it; then the name
    // prompt on row 14 below the entry header, the cursor at column 46.
    constexpr std::string_view kInfoQuestion = "Would you like more information on  KMDS  ?";
    constexpr std::string_view kNamePrompt = "Lubricant Brand Name and Number ------------>";
    // Rows count from 0, so row 24 is the twenty-fifth line. The cursor is compared first, and the
    // row's text is looked at only when it matches; the text alone could already be there before
    // the program waits for input.
    auto atQuestion = [&](const TerminalScreen& s) {
        return s.cursorRow == 24 && s.cursorColumn == 60 && s.rows[24].starts_with(kInfoQuestion);
    };
    if (!waitFor(atQuestion, last)) return false;
    // This answer is a line ended by Enter, whereas the pause after it takes a single key. The
    // wait in between matters: a "k" sent too early would be discarded, and the name prompt would
    // never come.
    type("n");
    press("Enter");
    if (!waitForSingleKeyRead()) return false;  // the description screen's pause
    press("k");
    auto atName = [&](const TerminalScreen& s) {
        return s.cursorRow == 14 && s.cursorColumn == 46 && s.rows[14].starts_with(kNamePrompt);
    };
    return waitFor(atName, last);
}

int TmuxTerminal::childRunning(const std::filesystem::path& executable) const {
    std::string shell = runTmux(server, {"display-message", "-p", "#{pane_pid}"}).out;
    while (!shell.empty() && shell.back() == '\n') shell.pop_back();
    if (shell.empty()) return -1;
    // The kernel lists the shell's direct children here as process ids separated by blanks; a
    // program started by one of those children is not found.
    std::istringstream children(readFile("/proc/" + shell + "/task/" + shell + "/children"));
    std::error_code error;
    // The exe link of a process names the resolved file, so the wanted path must have its own
    // symbolic links resolved before the two can be equal.
    const std::filesystem::path wanted = std::filesystem::canonical(executable, error);
    for (int child = 0; children >> child;) {
        const std::string exe = "/proc/" + std::to_string(child) + "/exe";
        if (std::filesystem::read_symlink(exe, error) == wanted) return child;
    }
    return -1;
}

bool waitForFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    // Only the file's existence is awaited; its writer may not have finished with the content yet.
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}  // namespace olitra::testing
