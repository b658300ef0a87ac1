// The two destinations of records: the console (keyboard and screen) and the report file.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "output/layout.h"

namespace olitra {

// The console treats the first character of every record as a line-advance control and
// writes the advance before the record's text, never after it.
struct ConsoleDestination {
    bool lineOpen = false;    // a record was shown since the last keyboard line was read
    bool holdCursor = false;  // the next record continues at the cursor, whole
    std::string record;       // the record under construction
};

// The write call of the report file: ::write, or in a test one that fails where told to.
using FileWriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// The report file: every record is written whole and ends with CR LF, through a
// 1024-byte buffer. The first record of the run cuts the file to length zero.
struct FileDestination {
    static constexpr std::size_t kBufferSize = 1024;
    int fd = -1;
    std::string name;  // the unit name in error reports
    std::array<char, kBufferSize> buffer{};
    std::size_t buffered = 0;
    bool cut = false;     // the first record of the run has cut the file
    bool failed = false;  // a write was reported fatal: nothing more goes to the file
    std::string record;
    FileWriteCall writeCall = ::write;
    // When set, the completed records (each with its CR LF) go here instead, and the file
    // is neither cut nor written: the report's bytes for whoever wants them in memory.
    std::string* capture = nullptr;
};

// The one console and the one report file of the run.
ConsoleDestination& theConsole();
FileDestination& theReportFile();

// One output statement on each destination.
void writeRecords(ConsoleDestination& console, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values = {});
void writeRecords(FileDestination& file, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values = {});

// Attaches the report file: an existing file is opened unchanged, for reading and writing,
// else for reading only, else for writing only; a missing file is created empty.
// A failure ends the program with the OPEN error report.
void openFileDestination(std::string_view name, int statement);

// Writes what the report file still buffers and closes it; then, if a console line is
// open, ends it with CR LF.
void closeAllDestinations();

// The same on the way out of a fatal failure: a failing last write is not reported again.
void closeAllDestinationsAfterFailure();

// The one reset of everything a run keeps between statements: the console's state (streams,
// terminal modes, signals caught, a pending key code) on the two descriptors, and both
// destinations, with a report file still open closed. The program's start and every test
// that drives the console begin here.
void resetRun(int inFd, int outFd);

// True while a record has been shown since the last keyboard line was read.
bool consoleLineOpen();

}  // namespace olitra
