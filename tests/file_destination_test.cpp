// The report file: cut at the first record, CR LF endings, the 1024-byte buffer, and the
// fatal error reports that name a statement, with every completed record kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console_capture.h"
#include "output/destinations.h"
#include "output/keyboard_input.h"
#include "output/run_time_error.h"
#include "terminal/console_stream.h"

namespace olitra {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::writeFile;

constexpr LayoutItem kText[] = {fieldA()};
constexpr RecordLayout Text{kText, 21};
constexpr LayoutItem kPrompt[] = {fieldA(), holdCursor()};
constexpr RecordLayout Prompt{kPrompt, 24};
constexpr LayoutItem kNameRecord[] = {skip(2), fieldA(38), skip(5)};
constexpr RecordLayout NameRecord{kNameRecord, 22};
constexpr LayoutItem kTemperature[] = {skip(4), fieldF(7, 2)};
constexpr RecordLayout Temperature{kTemperature, 23};

struct ReportFile : ::testing::Test {
    ConsoleCapture capture;
    std::filesystem::path path = capture.dir / "OLITRA.OUT";

    std::string written() { return readFile(path); }
};

TEST_F(ReportFile, FirstRecordReplacesALongerExistingFileWhole) {
    writeFile(path, std::string(5000, 'x'));
    openFileDestination(path.string(), 1);
    EXPECT_EQ(written(), std::string(5000, 'x')) << "opening must not change the file";
    writeRecords(theReportFile(), Text, {"abc"});
    writeRecords(theReportFile(), Text, {""});
    closeAllDestinations();
    EXPECT_EQ(written(), "abc\r\n\r\n");
}

TEST_F(ReportFile, ExistingFileStaysAsItWasWhenNoRecordIsWritten) {
    writeFile(path, "old report\r\n");
    openFileDestination(path.string(), 1);
    closeAllDestinations();
    EXPECT_EQ(written(), "old report\r\n");
}

TEST_F(ReportFile, MissingFileIsCreatedEmpty) {
    openFileDestination(path.string(), 1);
    closeAllDestinations();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(written(), "");
}

TEST_F(ReportFile, RecordsKeepTextBlanksButDropTrailingSkips) {
    openFileDestination(path.string(), 1);
    writeRecords(theReportFile(), NameRecord,
                 {std::string_view("Motor oil SAE 30                      ")});
    writeRecords(theReportFile(), Temperature, {32.0f});
    closeAllDestinations();
    EXPECT_EQ(written(), "  Motor oil SAE 30                      \r\n      32.00\r\n");
}

TEST_F(ReportFile, BufferIsWrittenInBlocksOf1024BytesAndTheRestAtClose) {
    openFileDestination(path.string(), 1);
    const std::string line(98, 'r');  // 100 bytes with CR LF
    for (int i = 0; i < 10; ++i) writeRecords(theReportFile(), Text, {std::string_view(line)});
    EXPECT_EQ(written().size(), 0u) << "1000 bytes still fit the buffer";
    writeRecords(theReportFile(), Text, {std::string_view(line)});
    EXPECT_EQ(written().size(), 1024u) << "the record across the boundary fills one block";
    closeAllDestinations();
    std::string expected;
    for (int i = 0; i < 11; ++i) expected += line + "\r\n";
    EXPECT_EQ(written(), expected);
}

// Death tests fork: the child shares the fixture's files, so the parent reads what it left.
using ReportFileDeathTest = ReportFile;

TEST_F(ReportFileDeathTest, ReadErrorReportKeepsEveryCompletedRecord) {
    ConsoleCapture keyboard("abc\n");
    openFileDestination(path.string(), 1);
    writeRecords(theReportFile(), Text, {"first"});
    writeRecords(theReportFile(), Text, {"second"});
    writeRecords(theConsole(), Prompt, {" prompt"});
    float value = 0.0f;
    consoleFlush();  // the forked child would otherwise write the held output a second time
    EXPECT_EXIT(readFreeFormReal(value, 57), ::testing::ExitedWithCode(1),
                ::testing::Eq("\r\nOLITRA(57) : run-time error F6103: READ(CON)\r\n"
                              "- invalid real number\r\n"));
    EXPECT_EQ(written(), "first\r\nsecond\r\n");
    EXPECT_EQ(keyboard.output(), "prompt\r\n")
        << "the line the failing answer left open is ended at close";
}

TEST_F(ReportFileDeathTest, EndOfInputIsError6501) {
    ConsoleCapture keyboard("");
    std::array<char, 38> name{};
    EXPECT_EXIT(readTextField(name, 38, 52), ::testing::ExitedWithCode(1),
                ::testing::Eq("\r\nOLITRA(52) : run-time error F6501: READ(CON)\r\n"
                              "- end of file encountered\r\n"));
}

TEST_F(ReportFileDeathTest, CtrlZAsTheLastCharacterOfALineIsTheEndOfTheInput) {
    ConsoleCapture keyboard("28\x1A\r\n");
    float value = 0.0f;
    EXPECT_EXIT(readFreeFormReal(value, 53), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("F6501: READ(CON)"));
}

TEST_F(ReportFileDeathTest, OpenThroughADanglingLinkIsFileNotFound) {
    std::filesystem::create_symlink(capture.dir / "missing" / "OLITRA.OUT", path);
    EXPECT_EXIT(openFileDestination(path.string(), 1), ::testing::ExitedWithCode(1),
                ::testing::Eq("\r\nOLITRA(1) : run-time error F6416: OPEN(" + path.string() +
                              ")\r\n- file not found\r\n"));
}

}  // namespace
}  // namespace olitra
