// The report file while the program waits for the keyboard: every full block written so
// far is in the file, as each was written when its record filled it, and the block being
// filled is not. A batch whose answers are all there gets fewer, larger writes, but nobody
// who looks at a prompt sees the difference.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "program_facts.h"
#include "program_runner.h"

namespace olitra {
namespace {

using testing::kPageLines;
using testing::kWorkedExampleLines;
using testing::kWorkedExampleName;
using testing::Launch;
using testing::ProgramDirectory;
using testing::readFile;
using testing::RunningProgram;

constexpr std::size_t kBlock = 1024;

// The first `lines` lines of a report, CR LF included.
std::string firstLines(const std::string& report, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) end = report.find("\r\n", end) + 2;
    return report.substr(0, end);
}

// The full blocks of what the file has received.
std::string fullBlocks(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / kBlock * kBlock);
}

TEST(ReportBlocks, EveryFullBlockIsInTheFileWhileAPromptWaits) {
    const std::string oil = kWorkedExampleName + "\n" + kWorkedExampleLines;
    const std::string report = ProgramDirectory().run("n\nk" + oil + "kn\n" + oil + "ky\n").report;
    const std::string firstOil = firstLines(report, 2 * kPageLines);
    ASSERT_GT(firstOil.size(), 2 * kBlock);

    const ProgramDirectory dir;
    Launch launch;
    launch.directory = dir.path;
    launch.keepInputOpen = true;
    launch.timeLimit = std::chrono::seconds(60);
    RunningProgram program;
    startProgram(launch, program);
    ASSERT_TRUE(program.result.started()) << program.result.whyNotStarted;

    typeInto(program, "n\nk" + oil);
    ASSERT_TRUE(waitForOutput(program, "Press Any key to Continue !", 2));
    EXPECT_EQ(readFile(dir.reportPath()), fullBlocks(firstLines(report, kPageLines)))
        << "at the pause after page 1";

    typeInto(program, "k");
    ASSERT_TRUE(waitForOutput(program, "DONE ?"));
    EXPECT_EQ(readFile(dir.reportPath()), fullBlocks(firstOil)) << "at the first DONE ?";

    typeInto(program, "n\n" + kWorkedExampleName + "\n30\n");
    ASSERT_TRUE(waitForOutput(program, "First viscosity point"));
    EXPECT_EQ(readFile(dir.reportPath()), fullBlocks(firstOil)) << "at a data prompt";

    typeInto(program, "32\n100\n5.4\n210\n100\n10\nky\n");
    EXPECT_TRUE(finishProgram(program).exitedWith(0));
    EXPECT_EQ(readFile(dir.reportPath()), report) << "the rest at the close";
}

}  // namespace
}  // namespace olitra
