#include "terminal/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "terminal/console_stream.h"

namespace olitra {
namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// The PC screen scrolls at its bottom row; a taller terminal scrolls the same 25 rows.
// ESC "7" and ESC "8" keep the cursor where it is, which setting the region would move.
constexpr std::string_view kScrollTopRows = "\0337\033[1;25r\0338";
// Attributes reset, the whole screen scrolling again, the cursor left where it is.
constexpr std::string_view kHandBackScreen = "\033[0m\0337\033[r\0338";

struct TerminalState {
    bool keyboardIsTerminal = false;
    bool screenIsTerminal = false;
    bool started = false;       // between startTerminal and restoreTerminal
    bool screenSetUp = false;   // the scroll region is ours
    bool modesChanged = false;  // the keyboard is not in the modes it was found in
    int inFd = 0;
    termios found{};
    KeyboardMode mode = KeyboardMode::Line;
};

TerminalState state;

termios lineModeOf(const termios& found) {
    termios line = found;
    line.c_lflag |= ICANON | ECHO | ISIG;
    line.c_iflag |= ICRNL;
#ifdef IUTF8
    line.c_iflag |= IUTF8;  // the screen shows UTF-8, so editing erases whole characters
#endif
    return line;
}

termios singleKeyModeOf(const termios& found, bool withSignals) {
    termios key = lineModeOf(found);
    key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    if (!withSignals) key.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    // Enter is 13 as on the PC; Ctrl-S and Ctrl-Q are keys; all eight bits arrive.
    key.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    key.c_cc[VMIN] = 1;
    key.c_cc[VTIME] = 0;
    return key;
}

void applyKeyboardMode() {
    if (!state.keyboardIsTerminal) return;
    termios wanted =
        state.mode == KeyboardMode::Line
            ? lineModeOf(state.found)
            : singleKeyModeOf(state.found, state.mode == KeyboardMode::SingleKeyWithSignals);
    ::tcsetattr(state.inFd, TCSANOW, &wanted);
    state.modesChanged = true;
}

void writeScreenControl(std::string_view sequence) {
    consoleFlush();  // the text before goes out before the terminal changes
    consoleWrite(sequence);
    consoleFlush();
}

std::optional<ScreenSize> smallScreenSize(int outFd) {
    winsize size{};
    if (::ioctl(outFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return std::nullopt;
    }
    if (size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows) return std::nullopt;
    return ScreenSize{size.ws_col, size.ws_row};
}

void setUpScreen() {
    if (!state.screenIsTerminal || state.screenSetUp) return;
    writeScreenControl(kScrollTopRows);
    state.screenSetUp = true;
}

}  // namespace

std::optional<ScreenSize> startTerminal() {
    const ConsoleStreams& s = consoleStreams();
    state = TerminalState{};
    state.inFd = s.inFd;
    state.keyboardIsTerminal = s.inIsTerminal && ::tcgetattr(s.inFd, &state.found) == 0;
    state.screenIsTerminal = s.outIsTerminal;
    state.started = true;
    std::optional<ScreenSize> small;
    if (state.screenIsTerminal) small = smallScreenSize(s.outFd);
    applyKeyboardMode();
    setUpScreen();
    return small;
}

void handBackTerminalForStop() {
    if (state.screenSetUp) {
        writeScreenControl(kHandBackScreen);
        state.screenSetUp = false;
    }
    if (state.modesChanged) {
        ::tcsetattr(state.inFd, TCSANOW, &state.found);
        state.modesChanged = false;
    }
}

void takeTerminalBackAfterStop() {
    if (!state.started) return;
    applyKeyboardMode();
    setUpScreen();
}

void restoreTerminal() {
    handBackTerminalForStop();
    state.started = false;
}

void setKeyboardMode(KeyboardMode mode) {
    if (state.mode == mode) return;
    state.mode = mode;
    if (state.started) applyKeyboardMode();
}

KeyboardModeGuard::KeyboardModeGuard(KeyboardMode mode) : previous(state.mode) {
    setKeyboardMode(mode);
}

void KeyboardModeGuard::restore() {
    if (restored) return;
    restored = true;
    setKeyboardMode(previous);
}

}  // namespace olitra
