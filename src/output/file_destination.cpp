#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "output/destinations.h"
#include "output/failure_catalogue.h"
#include "output/record_builder.h"
#include "output/run_time_error.h"
#include "terminal/console_signals.h"
#include "terminal/console_state.h"
#include "terminal/console_stream.h"

namespace olitra {
namespace {

constexpr std::string_view kRecordEnd = "\r\n";

bool isRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

const RunTimeError& openFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR:
            return kOpenAccessDenied;
        case EEXIST:
            return kOpenFileExists;
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
            return kOpenFileNotFound;
        case EMFILE:
        case ENFILE:
            return kOpenTooManyFiles;
        default:
            return kOpenInvalidArgument;
    }
}

// Every failed write of the report file ends the run: a record that is not in the file
// must never pass for a finished report. A size limit arrives as EFBIG (SIGXFSZ is
// ignored), and counts as a full disk.
const RunTimeError& writeFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        default:
            return kWriteRefused;
    }
}

int openExisting(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || !isRefusal(errno)) return fd;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || !isRefusal(errno)) return fd;
    return ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
}

// Marks the file failed, so that nothing more is written to it, and reports the failure
// unless the program is already ending on another one.
void failWrite(FileDestination& file, const RunTimeError& failure, int statement,
               bool reportFailure) {
    file.failed = true;
    if (reportFailure) reportRunTimeError(failure, file.name, statement);
}

// Writes bytes to the file; a failure is reported and never returns (see failWrite).
// A write that blocks (a FIFO nobody reads) gives way to an ending signal: the program
// ends at once, and nothing more is tried on the file.
void writeBytes(FileDestination& file, const char* data, std::size_t size, int statement,
                bool reportFailure) {
    while (size > 0 && !file.failed) {
        ssize_t n = file.writeCall(file.fd, data, size);
        if (n < 0 && errno == EINTR) {
            if (caughtEndingSignal() == 0) continue;
            file.failed = true;
            if (reportFailure) endIfSignalCaught();
            return;
        }
        if (n <= 0) {  // a write that takes no byte of a non-empty block has failed too
            failWrite(file, n < 0 ? writeFailure(errno) : kWriteRefused, statement, reportFailure);
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void writeBuffer(FileDestination& file, int statement, bool reportFailure) {
    std::size_t size = file.buffered;
    file.buffered = 0;
    writeBytes(file, file.buffer.data(), size, statement, reportFailure);
}

void appendToBuffer(FileDestination& file, std::string_view bytes, int statement) {
    while (!bytes.empty()) {
        std::size_t room = file.buffer.size() - file.buffered;
        std::size_t n = bytes.size() < room ? bytes.size() : room;
        std::memcpy(file.buffer.data() + file.buffered, bytes.data(), n);
        file.buffered += n;
        bytes.remove_prefix(n);
        if (file.buffered == file.buffer.size()) writeBuffer(file, statement, true);
    }
}

// The old contents go only now, at the run's first record, not at opening. Only a regular
// file open for writing is cut, and a cut that fails ends the run: a longer old report
// would keep its tail behind the new one. A descriptor open for reading only is left to
// its first block write, which the system refuses; a device or a FIFO has nothing to cut.
void cutToZero(FileDestination& file, int statement) {
    struct stat status {};
    const int access = ::fcntl(file.fd, F_GETFL) & O_ACCMODE;
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || access == O_RDONLY) return;
    if (::ftruncate(file.fd, 0) != 0) failWrite(file, kWriteRefused, statement, true);
}

void completeFileRecord(FileDestination& file, std::string_view record, int statement) {
    if (file.capture != nullptr) {
        file.capture->append(record);
        file.capture->append(kRecordEnd);
        return;
    }
    if (file.fd < 0 || file.failed) return;
    if (!file.cut) {
        file.cut = true;
        cutToZero(file, statement);
    }
    appendToBuffer(file, record, statement);
    appendToBuffer(file, kRecordEnd, statement);
}

}  // namespace

FileDestination& theReportFile() {
    static FileDestination file;
    return file;
}

void openFileDestination(std::string_view name, int statement) {
    FileDestination& file = theReportFile();
    file = FileDestination{};
    file.name = std::string(name);
    int fd = openExisting(file.name);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(file.name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) reportRunTimeError(openFailure(errno), file.name, statement);
    file.fd = fd;
}

void writeRecords(FileDestination& file, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values) {
    buildRecords(
        layout, std::span<const FieldValue>(values.begin(), values.size()), file.record,
        [&](std::string_view record) { completeFileRecord(file, record, layout.statement); });
    endIfSignalCaught();  // as on the console: the program ends between statements
}

namespace {

void closeDestinations(bool reportFailure) {
    FileDestination& file = theReportFile();
    if (file.fd >= 0) {
        writeBuffer(file, kStopStatement, reportFailure);
        ::close(file.fd);
        file.fd = -1;
    }
    if (theConsole().lineOpen) consoleWrite("\r\n");
    consoleFlush();
}

}  // namespace

void resetRun(int inFd, int outFd) {
    FileDestination& file = theReportFile();
    if (file.fd >= 0) ::close(file.fd);
    file = FileDestination{};
    theConsole() = ConsoleDestination{};
    resetConsoleState(inFd, outFd);
}

void closeAllDestinations() {
    closeDestinations(true);
}

void closeAllDestinationsAfterFailure() {
    closeDestinations(false);
}

}  // namespace olitra
