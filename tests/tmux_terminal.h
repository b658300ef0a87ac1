// Test support: a real terminal emulator for the program. Each TmuxTerminal is a private
// tmux server with one detached session of a fixed size, running a bash script in a
// directory; the test types with send-keys and reads the screen and the cursor back.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace olitra::testing {

struct TerminalScreen {
    std::vector<std::string> rows;  // UTF-8, trailing blanks removed
    int cursorColumn = -1;
    int cursorRow = -1;

    // The row with every character counted once, not every byte: the column of text.
    int firstColumn(int row) const;
    bool operator==(const TerminalScreen&) const = default;
};

// The screen as text for a failure message, with the cursor.
std::string describe(const TerminalScreen& screen);

struct TmuxTerminal {
    // Starts the server and the session of columns x rows, running `bash script` in dir.
    TmuxTerminal(const std::filesystem::path& dir, const std::filesystem::path& script, int columns,
                 int rows);
    // Kills the server, also when the test failed, and waits until the script is gone.
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    TerminalScreen screen() const;
    // The rows as capture-pane -e gives them: with the escape sequences of their attributes.
    std::vector<std::string> rowsWithAttributes() const;

    void type(std::string_view text) const;  // literally, byte for byte
    void press(std::string_view key) const;  // a tmux key name: Enter, F1, Up, C-c, ...
    // Several keys in one send-keys, so that they reach the program together.
    void press(const std::vector<std::string>& keys) const;

    // Resizes the window, as a user dragging the terminal's corner would: the program gets
    // SIGWINCH, and the terminal resets its scroll region. False when the pane did not
    // take the new size.
    bool resize(int newColumns, int newRows);

    // Polls the screen until it satisfies `wanted`; false when the deadline passes. The last
    // screen seen is left in `last` for the failure message.
    bool waitFor(const std::function<bool(const TerminalScreen&)>& wanted,
                 TerminalScreen& last) const;

    // Waits until the program reads a single key: the pane's terminal is out of canonical
    // mode. Typed-ahead keys are discarded before that, so a key pressed now is the key read.
    bool waitForSingleKeyRead() const;

    // From the start of the program to its first data entry prompt on a terminal of at
    // least 80 x 25: "n" at the information question, a key at the description's pause,
    // and the cursor behind the name prompt. False when a step does not come in time; the
    // last screen seen is left in `last`.
    bool bringToDataEntry(TerminalScreen& last) const;

    // The process id of the pane's script's child running executable, or -1.
    int childRunning(const std::filesystem::path& executable) const;

    std::string server;  // unique per test and per process
    int columns;
    int rows;
    bool started = false;
    int panePid = -1;                  // the script's shell
    std::filesystem::path socketPath;  // left behind by the server, so removed with it
};

// Waits, with the same deadline, for a file the script in the terminal writes.
bool waitForFile(const std::filesystem::path& path);

}  // namespace olitra::testing
