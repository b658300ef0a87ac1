// The whole program in pipe mode, run as a user would: scripted keyboard through a pipe,
// in a fresh directory, with OLITRA.OUT and every output byte checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_facts.h"
#include "program_runner.h"

namespace olitra {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProgramDirectory;
using testing::ProgramRun;
using testing::reportLines;
using testing::scriptForOneLubricant;

using testing::kPageLines;
const std::string& kWorkedExample = testing::kWorkedExampleLines;
const std::string& kName = testing::kWorkedExampleName;

// The line of a table row in a page, counted from 1: groups of 4, 5, 5, 5 rows after the
// 34 lines of banner, echo and headings, with a separator line before rows 5, 10 and 15.
int lineOfRow(int row) {
    return 34 + row + (row >= 5) + (row >= 10) + (row >= 15);
}

struct ExpectedRow {
    int row;
    const char* pageOne;
    const char* pageTwo;
};

// The worked example's rows as the report prints them.
const ExpectedRow kWorkedExampleRows[] = {
    {1, "     100.00     .4008E-05    .2756E+02   .3200E+02    .1505E+03     .8611",
     "     100.00        7.1862       .4763        3.4227      .1759E-05    37.778"},
    {2, "     110.00     .3189E-05    .2193E+02   .2557E+02    .1220E+03     .8574",
     "     110.00        7.1552       .4822        3.4499      .1754E-05    43.333"},
    {3, "     120.00     .2580E-05    .1773E+02   .2077E+02    .1013E+03     .8537",
     "     120.00        7.1244       .4880        3.4768      .1749E-05    48.889"},
    {4, "     130.00     .2118E-05    .1456E+02   .1713E+02    .8610E+02     .8500",
     "     130.00        7.0936       .4939        3.5033      .1743E-05    54.444"},
    {5, "     140.00     .1762E-05    .1211E+02   .1431E+02    .7492E+02     .8464",
     "     140.00        7.0630       .4997        3.5296      .1738E-05    60.000"},
    {12, "     210.00     .6449E-06    .4434E+01   .5400E+01    .4396E+02     .8211",
     "     210.00        6.8520       .5408        3.7053      .1701E-05    98.889"},
    {19, "     280.00     .3260E-06    .2241E+01   .2814E+01    .3560E+02     .7965",
     "     280.00        6.6466       .5818        3.8668      .1663E-05   137.778"},
};

ProgramRun runWorkedExample(const ProgramDirectory& dir) {
    return dir.run(scriptForOneLubricant(kName, kWorkedExample));
}

TEST(Program, WorkedExampleReportCarriesTheTableOnBothPages) {
    ProgramDirectory dir;
    ProgramRun run = runWorkedExample(dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = reportLines(run.report);
    ASSERT_EQ(lines.size(), 2u * kPageLines);
    for (const ExpectedRow& expected : kWorkedExampleRows) {
        EXPECT_EQ(lines[lineOfRow(expected.row) - 1], expected.pageOne) << "row " << expected.row;
        EXPECT_EQ(lines[kPageLines + lineOfRow(expected.row) - 1], expected.pageTwo)
            << "row " << expected.row;
    }
    for (int page = 0; page < 2; ++page) {
        const int top = page * kPageLines;
        EXPECT_EQ(lines[top + 17], "  " + kName + std::string(38 - kName.size(), ' '));
        EXPECT_EQ(lines[top + 19], "  API Gravity @  60 Deg. F.         =   .30000E+02");
        EXPECT_EQ(lines[top + 22], "   Computed SUS (Sec.) @ 100 Deg. F.=   .15049E+03");
        EXPECT_EQ(lines[top + 23], "   Computed SUS (sec.) @ 210 Deg. F.=   .43958E+02");
    }
}

TEST(Program, EveryPageHasItsFixedLayoutOf66Lines) {
    ProgramDirectory dir;
    ProgramRun run = runWorkedExample(dir);
    std::vector<std::string> lines = reportLines(run.report);
    ASSERT_EQ(lines.size(), 2u * kPageLines);
    EXPECT_EQ(run.report.find('\f'), std::string::npos);
    for (int page = 0; page < 2; ++page) {
        auto line = [&](int n) { return lines[page * kPageLines + n - 1]; };
        EXPECT_EQ(line(1), "");
        EXPECT_THAT(line(3), HasSubstr(">>>  KORVANE MACHINE DYNAMICS & SOFTWARE, INC.  <<<"));
        EXPECT_EQ(line(13), "          " + std::string(51, '='));
        EXPECT_EQ(line(16), "  TABLE WAS GENERATED FOR THE FOLLOWING LUBRICANT: ");
        EXPECT_EQ(line(25), "  " + std::string(48, '-') + "  " + std::string(27, '-'));
        for (int n : {26, 27, 28, 34, 39, 45, 51, 57, 58, 60, 66}) {
            EXPECT_EQ(line(n), "") << "page " << page + 1 << " line " << n;
        }
        EXPECT_EQ(line(29).substr(0, 20),
                  page == 0 ? "                Abso" : "                    ");
        EXPECT_EQ(line(59), std::string(35, ' ') + (page == 0 ? "Page 1 of 2" : "Page 2 of 2"));
        for (int row = 1; row <= 19; ++row) EXPECT_NE(line(lineOfRow(row)), "") << "row " << row;
    }
}

TEST(Program, TwoLubricantsGive264LinesAndANullAnswerKeepsTheEarlierValue) {
    ProgramDirectory dir;
    // The second oil answers its API gravity with a lone comma: it keeps 30.
    const std::string script = "n\nk" + kName + "\n" + kWorkedExample + "kn\n" + "Second oil\n" +
                               ",\n32\n100\n5.4\n210\n100\n10\n" + "ky\n";
    ProgramRun run = dir.run(script);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> lines = reportLines(run.report);
    ASSERT_EQ(lines.size(), 4u * kPageLines);
    EXPECT_EQ(lines[2 * kPageLines + 19], "  API Gravity @  60 Deg. F.         =   .30000E+02");
    EXPECT_EQ(lines[2 * kPageLines + lineOfRow(1) - 1], kWorkedExampleRows[0].pageOne);
}

TEST(Program, NullAnswerInTheFirstCycleKeepsZero) {
    ProgramDirectory dir;
    ProgramRun run = dir.run(scriptForOneLubricant(kName, "30\n32\n100\n5.4\n210\n/\n10\n"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> lines = reportLines(run.report);
    ASSERT_EQ(lines.size(), 2u * kPageLines);
    EXPECT_EQ(lines[lineOfRow(1) - 1].substr(0, 11), "        .00");
}

TEST(Program, StopsWithTheClosingBoxAndTheExactStopBytes) {
    ProgramDirectory dir;
    ProgramRun run = runWorkedExample(dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string closingTop = "\x1b[0;37;40m\x1b[2J\x1b[1;1H\x1b[14;1H" +
                                   std::string(19, ' ') + "\xC9" + std::string(39, '\xCD') + "\xBB";
    EXPECT_THAT(run.out, HasSubstr(closingTop));
    EXPECT_THAT(run.out, EndsWith(std::string(19, ' ') + "\xC8" + std::string(39, '\xCD') + "\xBC" +
                                  "\x1b[24;1H\r\nStop - Program terminated.\r\n\r\n"));
}

// Runs the program with one answer at the information question and another at DONE ?.
ProgramRun runWithAnswers(const ProgramDirectory& dir, const std::string& info,
                          const std::string& done, const std::string& more = "") {
    const std::string pauses = info.empty() || (info[0] != 'n' && info[0] != 'N') ? "kkkk" : "";
    return dir.run(info + "\n" + pauses + "k" + kName + "\n" + kWorkedExample + "k" + done + "\n" +
                   more);
}

TEST(Program, OnlyAFirstNOrNSkipsTheInformationScreens) {
    struct Case {
        const char* answer;
        bool showsInformation;
    };
    for (const Case& c : {Case{"N", false}, Case{"n", false}, Case{"no", false}, Case{"y", true},
                          Case{"", true}, Case{" n", true}}) {
        ProgramDirectory dir;
        ProgramRun run = runWithAnswers(dir, c.answer, "y");
        EXPECT_EQ(run.exitStatus, 0) << "answer \"" << c.answer << "\": " << run.err;
        EXPECT_EQ(run.out.find("ROTATING MACHINERY DYNAMICS") != std::string::npos,
                  c.showsInformation)
            << "answer \"" << c.answer << "\"";
        EXPECT_THAT(run.out, HasSubstr(">>>  OLITRA  <<<"))
            << "the description screen comes always";
    }
}

TEST(Program, OnlyAFirstNOrNAtDoneAsksForAnotherLubricant) {
    struct Case {
        const char* answer;
        bool another;
    };
    for (const Case& c : {Case{"N", true}, Case{"n", true}, Case{"no", true}, Case{"y", false},
                          Case{"", false}, Case{" n", false}}) {
        ProgramDirectory dir;
        // A second lubricant, asked for or not, then done.
        ProgramRun run = runWithAnswers(dir, "n", c.answer, "Oil 2\n" + kWorkedExample + "ky\n");
        EXPECT_EQ(run.exitStatus, 0) << "answer \"" << c.answer << "\": " << run.err;
        EXPECT_EQ(reportLines(run.report).size(), (c.another ? 4u : 2u) * kPageLines)
            << "answer \"" << c.answer << "\"";
    }
}

const std::string kPausePrompt = "**>  Press Any key to Continue !";

TEST(Program, F1AtAPauseRedrawsTheTitleBoxAndAnotherExtendedKeyIsEchoed) {
    ProgramDirectory dir;
    // At the description screen's pause: F1, then Up (0, 72), then an ordinary key.
    ProgramRun run = dir.run(std::string("n\n") + '\0' + ";" + '\0' + "Hk" + kName + "\n" +
                             kWorkedExample + "ky\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string titleTop = "        \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xD1";
    EXPECT_THAT(run.out, HasSubstr("\x1b[24;1H\r\n" + kPausePrompt + ";" +
                                   "\x1b[0;37;40m\x1b[2J\x1b[1;1H" + titleTop))
        << "F1 echoes ';', clears, and the held cursor shows the box's first line from column 8";
    EXPECT_THAT(run.out, HasSubstr("\x1b[24;1H\r\n" + kPausePrompt + "H\x1b[24;1H " + kPausePrompt +
                                   "\x1b[0;37;40m"))
        << "after F1's box the prompt is on a new line; after Up it is written whole at (23, 0)";
}

TEST(Program, ExistingLongerReportIsReplacedWhole) {
    ProgramDirectory dir;
    testing::writeFile(dir.reportPath(), std::string(100000, '~') + "\r\n");
    ProgramRun run = runWorkedExample(dir);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(reportLines(run.report).size(), 2u * kPageLines);
    EXPECT_EQ(run.report.find('~'), std::string::npos);
}

TEST(Program, RunEndingInTheFirstEntryLeavesTheReportFileAsItWas) {
    for (const std::string& numbers : {std::string("30\nabc\n"), std::string("30\n32\n")}) {
        ProgramDirectory existing;
        testing::writeFile(existing.reportPath(), "an old report\r\n");
        ProgramRun run = existing.run("n\nk" + kName + "\n" + numbers);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_THAT(run.err, HasSubstr("run-time error F"));
        EXPECT_EQ(run.report, "an old report\r\n");

        ProgramDirectory missing;
        ProgramRun fresh = missing.run("n\nk" + kName + "\n" + numbers);
        EXPECT_EQ(fresh.exitStatus, 1);
        EXPECT_TRUE(fresh.reportExists);
        EXPECT_EQ(fresh.report, "");
    }
}

TEST(Program, LettersAtANumericPromptEndTheRunWithTheReadReport) {
    ProgramDirectory dir;
    ProgramRun run = dir.run("n\nk" + kName + "\nabc\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, ::testing::MatchesRegex(
                             "\r\nOLITRA\\([0-9]+\\) : run-time error F6103: READ\\(CON\\)\r\n"
                             "- invalid real number\r\n"));
    EXPECT_THAT(run.out, EndsWith("Deg. API -> \r\n")) << "the open prompt line is ended at close";
}

TEST(Program, MathFailureAtRowOneLeavesBannerEchoAndHeadingsOnly) {
    ProgramDirectory dir;
    ProgramRun run = dir.run(scriptForOneLubricant(kName, "30\n32\n100\n5.4\n210\n-230\n10\n"));
    EXPECT_EQ(run.exitStatus, 132);
    EXPECT_THAT(run.err, ::testing::MatchesRegex("\r\nOLITRA\\([0-9]+\\) : run-time error M6104: "
                                                 "MATH\r\n- floating-point error: overflow\r\n"));
    std::vector<std::string> lines = reportLines(run.report);
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_THAT(lines[32], HasSubstr("-----------"));
    EXPECT_THAT(run.out, Not(HasSubstr("Stop - Program terminated.")));
}

}  // namespace
}  // namespace olitra
