#include "output/run_time_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "output/destinations.h"
#include "terminal/console_signals.h"
#include "terminal/console_stream.h"

namespace olitra {

void writeToStandardError(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(2, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

namespace {

std::string_view statementKindText(StatementKind kind) {
    switch (kind) {
        case StatementKind::Read:
            return ": READ(";
        case StatementKind::Write:
            return ": WRITE(";
        case StatementKind::Open:
            return ": OPEN(";
    }
    return ": ";
}

}  // namespace

std::string positionPrefix(int statement) {
    std::string prefix(kModuleName);
    prefix += "(";
    prefix += std::to_string(statement);
    prefix += ") : ";
    return prefix;
}

std::string_view errorDescription(int errorNumber) {
    switch (errorNumber) {
        case 6100:
            return "integer overflow in repeat count";
        case 6101:
            return "invalid repeat count";
        case 6102:
            return "invalid real: second decimal point";
        case 6103:
            return "invalid real number";
        case 6104:
            return "real number out of range";
        case 6302:
            return "more than one # in repeat count";
        case 6303:
            return "repeat count base outside 2 to 36";
        case 6412:
            return "invalid argument to open";
        case 6414:
            return "access denied";
        case 6415:
            return "file already exists";
        case 6416:
            return "file not found";
        case 6417:
            return "too many open files";
        case 6421:
            return "write refused: file open for reading only";
        case 6422:
            return "disk full";
        case 6501:
            return "end of file encountered";
        case 6502:
            return "repeat count less than 1";
        case 6503:
            return "more than one * in a value";
        case 6504:
            return "text or complex value where a real was expected";
        default:
            return "unknown error";
    }
}

void endWithReport(std::string_view report, int exitStatus) {
    consoleFlush();  // the screen shows everything before the report
    writeToStandardError(report);
    closeAllDestinationsAfterFailure();
    consoleShutdown();
    std::_Exit(exitStatus);
}

void endIfSignalCaught() {
    if (int signal = caughtEndingSignal(); signal != 0)
        endWithReport("", exitStatusForSignal(signal));
}

void reportRunTimeError(int errorNumber, StatementKind kind, std::string_view unit, int statement) {
    std::string report = "\r\n";
    report += positionPrefix(statement);
    report += "run-time error F";
    report += std::to_string(errorNumber);
    report += statementKindText(kind);
    report += unit;
    report += ")\r\n- ";
    report += errorDescription(errorNumber);
    report += "\r\n";
    endWithReport(report, 1);
}

}  // namespace olitra
