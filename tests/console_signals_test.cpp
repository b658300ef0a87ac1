// Signals while the program waits for the keyboard, in pipe mode: an orderly end with every
// completed record in OLITRA.OUT and exit status 128 + the signal; a signal the program was
// started with ignored stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "console_capture.h"
#include "program_runner.h"

namespace olitra {
namespace {

using testing::ProgramDirectory;
using testing::readFile;
using testing::scriptForOneLubricant;

const std::string kWorkedExample = "30\n32\n100\n5.4\n210\n100\n10\n";
constexpr std::string_view kNamePrompt = "Lubricant Brand Name and Number ------------> ";

// The program in dir with a keyboard pipe that stays open, so that it waits for more.
struct WaitingProgram {
    WaitingProgram(const ProgramDirectory& dir, bool startWithSigintIgnored) {
        int keyboard[2];
        int screen[2];
        if (::pipe(keyboard) != 0 || ::pipe(screen) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(keyboard[0], 0);
            ::dup2(screen[1], 1);
            ::close(keyboard[1]);
            ::close(screen[0]);
            if (startWithSigintIgnored) ::signal(SIGINT, SIG_IGN);
            if (::chdir(dir.path.c_str()) != 0) ::_exit(126);
            ::execl(OLITRA_BINARY, "olitra", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(keyboard[0]);
        ::close(screen[1]);
        toKeyboard = keyboard[1];
        fromScreen = screen[0];
    }
    ~WaitingProgram() {
        if (toKeyboard >= 0) ::close(toKeyboard);
        if (fromScreen >= 0) ::close(fromScreen);
        if (pid > 0 && status < 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void type(std::string_view keys) const {
        ASSERT_EQ(::write(toKeyboard, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads the screen until `text` has been shown `times` times: the program then waits.
    bool waitUntilShown(std::string_view text, int times) {
        char chunk[4096];
        for (;;) {
            std::size_t count = 0;
            for (std::size_t at = screen.find(text); at != std::string::npos;
                 at = screen.find(text, at + 1)) {
                ++count;
            }
            if (static_cast<int>(count) >= times) return true;
            ssize_t n = ::read(fromScreen, chunk, sizeof chunk);
            if (n <= 0) return false;
            screen.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Waits for the end; the exit status, -2 if a signal killed the process.
    int exitStatus() {
        int raw = 0;
        ::close(toKeyboard);
        toKeyboard = -1;
        ::waitpid(pid, &raw, 0);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
        return status;
    }

    pid_t pid = -1;
    int toKeyboard = -1;
    int fromScreen = -1;
    int status = -1;
    std::string screen;
};

TEST(ConsoleSignals, EndingSignalAtASecondCycleWaitKeepsTheFirstReport) {
    const ProgramDirectory reference;
    const std::string firstReport =
        reference.run(scriptForOneLubricant("Motor oil SAE 30", kWorkedExample)).report;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const ProgramDirectory dir;
        WaitingProgram program(dir, false);
        program.type(scriptForOneLubricant("Motor oil SAE 30", kWorkedExample, "n"));
        ASSERT_TRUE(program.waitUntilShown(kNamePrompt, 2)) << signal;
        ASSERT_EQ(::kill(program.pid, signal), 0);
        EXPECT_EQ(program.exitStatus(), 128 + signal) << "an exit, not a death by the signal";
        EXPECT_EQ(readFile(dir.reportPath()), firstReport) << signal;
    }
}

TEST(ConsoleSignals, SigintIgnoredAtStartStaysIgnored) {
    const ProgramDirectory dir;
    WaitingProgram program(dir, true);
    program.type("n\n");
    ASSERT_TRUE(program.waitUntilShown("Press Any key to Continue !", 1));
    ASSERT_EQ(::kill(program.pid, SIGINT), 0);  // discarded at once: the program ignores it
    program.type("kMotor oil SAE 30\n" + kWorkedExample + "ky\n");
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(testing::reportLines(readFile(dir.reportPath())).size(), 132u);
}

}  // namespace
}  // namespace olitra
