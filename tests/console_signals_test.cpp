// Signals while the program waits for the keyboard, in pipe mode: an orderly end with every
// completed record in OLITRA.OUT and exit status 128 + the signal; a signal the program was
// started with ignored stays ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <string_view>

#include "program_facts.h"
#include "program_runner.h"

namespace olitra {
namespace {

using testing::kWorkedExampleLines;
using testing::kWorkedExampleName;
using testing::Launch;
using testing::LaunchResult;
using testing::ProgramDirectory;
using testing::readFile;
using testing::RunningProgram;
using testing::scriptForOneLubricant;

constexpr std::string_view kNamePrompt = "Lubricant Brand Name and Number ------------> ";

// The program in dir with a keyboard pipe that stays open, so that it waits for more.
Launch waitingProgram(const ProgramDirectory& dir) {
    Launch launch;
    launch.directory = dir.path;
    launch.keepInputOpen = true;
    launch.timeLimit = std::chrono::seconds(60);  // a program that never ends fails the test
    return launch;
}

TEST(ConsoleSignals, EndingSignalAtASecondCycleWaitKeepsTheFirstReport) {
    const ProgramDirectory reference;
    const std::string firstReport =
        reference.run(scriptForOneLubricant(kWorkedExampleName, kWorkedExampleLines)).report;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const ProgramDirectory dir;
        RunningProgram program;
        startProgram(waitingProgram(dir), program);
        ASSERT_TRUE(program.result.started()) << program.result.whyNotStarted;
        typeInto(program, scriptForOneLubricant(kWorkedExampleName, kWorkedExampleLines, "n"));
        ASSERT_TRUE(waitForOutput(program, kNamePrompt, 2)) << signal;
        ASSERT_EQ(::kill(program.pid, signal), 0);
        const LaunchResult run = finishProgram(program);
        EXPECT_TRUE(run.exitedWith(128 + signal)) << "an exit, not a death by the signal: status "
                                                  << run.exitStatus << ", signal " << run.signal;
        EXPECT_EQ(readFile(dir.reportPath()), firstReport) << signal;
    }
}

TEST(ConsoleSignals, SigintIgnoredAtStartStaysIgnored) {
    const ProgramDirectory dir;
    Launch launch = waitingProgram(dir);
    launch.childSetup = [] { ::signal(SIGINT, SIG_IGN); };
    RunningProgram program;
    startProgram(launch, program);
    ASSERT_TRUE(program.result.started()) << program.result.whyNotStarted;
    typeInto(program, "n\n");
    ASSERT_TRUE(waitForOutput(program, "Press Any key to Continue !"));
    ASSERT_EQ(::kill(program.pid, SIGINT), 0);  // discarded at once: the program ignores it
    typeInto(program, "k" + kWorkedExampleName + "\n" + kWorkedExampleLines + "ky\n");
    EXPECT_TRUE(finishProgram(program).exitedWith(0));
    EXPECT_EQ(testing::reportLines(readFile(dir.reportPath())).size(),
              static_cast<std::size_t>(testing::kReportLinesPerLubricant));
}

}  // namespace
}  // namespace olitra
