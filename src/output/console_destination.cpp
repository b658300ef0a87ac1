#include <span>

#include "output/destinations.h"
#include "output/record_builder.h"
#include "output/run_time_error.h"
#include "terminal/console_stream.h"

namespace olitra {
namespace {

std::string_view advanceSequence(char control, bool lineOpen) {
    switch (control) {
        case '0':
            return lineOpen ? "\r\n\r\n" : "\r\n";
        case '1':
            return "\r\n\f\b \r";
        case '+':
            return "\r";
        default:
            return lineOpen ? "\r\n" : "";
    }
}

// Completes one record: the advance its first character asks for, then its text; after a
// held cursor the record is written whole, with no advance.
void completeConsoleRecord(ConsoleDestination& console, std::string_view record) {
    if (record.empty()) record = " ";  // an empty record counts as one blank
    if (console.holdCursor) {
        consoleWrite(record);
    } else {
        consoleWrite(advanceSequence(record.front(), console.lineOpen));
        consoleWrite(record.substr(1));
    }
    console.lineOpen = true;
    console.holdCursor = false;
}

}  // namespace

ConsoleDestination& theConsole() {
    static ConsoleDestination console;
    return console;
}

void writeRecords(ConsoleDestination& console, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values) {
    // Completed records collect in the console's output and reach the screen before the
    // program next waits for a key or a line, before anything goes to the standard error,
    // and at every end: a prompt is always visible before its read.
    bool holds = buildRecords(
        layout, std::span<const FieldValue>(values.begin(), values.size()), console.record,
        [&](std::string_view record) { completeConsoleRecord(console, record); });
    if (holds) console.holdCursor = true;
    // An ending signal that came while the statement ran (its output blocked, or the
    // model computed) ends the program here, not only at the next wait for the keyboard.
    endIfSignalCaught();
}

bool consoleLineOpen() {
    return theConsole().lineOpen;
}

}  // namespace olitra
