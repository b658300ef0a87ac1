#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "output/destinations.h"
#include "output/failure_catalogue.h"
#include "output/record_builder.h"
#include "output/run_time_error.h"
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

// nullptr for a failure the program ignores.
const RunTimeError* writeFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return &kDiskFull;
        case EBADF:
        case EACCES:
        case EPERM:
        case EROFS:
            return &kWriteRefused;
        default:
            return nullptr;
    }
}

int openExisting(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || !isRefusal(errno)) return fd;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || !isRefusal(errno)) return fd;
    return ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
}

// Writes bytes to the file. A failure that counts is reported (and never returns) unless
// the program is already ending on another failure.
void writeBytes(FileDestination& file, const char* data, std::size_t size, int statement,
                bool reportFailure) {
    while (size > 0 && !file.failed) {
        ssize_t n = ::write(file.fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const RunTimeError* failure = n < 0 ? writeFailure(errno) : nullptr;
            if (failure == nullptr) return;  // other write failures are ignored
            file.failed = true;
            if (reportFailure) reportRunTimeError(*failure, file.name, statement);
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

void completeFileRecord(FileDestination& file, std::string_view record, int statement) {
    if (file.capture != nullptr) {
        file.capture->append(record);
        file.capture->append(kRecordEnd);
        return;
    }
    if (file.fd < 0 || file.failed) return;
    if (!file.cut) {
        // The old contents go only now, at the run's first record, not at opening. A
        // descriptor that cannot be cut (opened for reading only) shows its refusal at
        // the first buffer write.
        file.cut = true;
        (void)::ftruncate(file.fd, 0);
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
