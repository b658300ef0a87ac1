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

// Completes the record that stands at the end of out from start on, in place: the advance
// its first character asks for takes that character's place; after a held cursor the
// record stays whole, with no advance. An empty record counts as one blank.
void completeInPlace(ConsoleDestination& console, ByteBuffer& out, std::size_t start) {
    if (out.size() == start) out.append(" ");
    if (!console.holdCursor) out.replaceByte(start, advanceSequence(out[start], console.lineOpen));
    console.lineOpen = true;
    console.holdCursor = false;
}

// Completes one record built elsewhere: the advance, then its text.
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
    // and at every end: a prompt is always visible before its read. To a pipe or a file
    // they are built right there; a terminal gets them converted.
    const std::span<const FieldValue> fields(values.begin(), values.size());
    bool holds = false;
    if (ByteBuffer* out = consoleRecordTarget()) {
        holds = buildRecords(layout, fields, *out, [&](std::size_t start) {
            completeInPlace(console, *out, start);
            consoleRecordsAdded();
        });
    } else {
        console.record.clear();
        holds = buildRecords(layout, fields, console.record, [&](std::size_t start) {
            completeConsoleRecord(console, console.record.view(start));
        });
    }
    if (holds) console.holdCursor = true;
    // An ending signal that came while the statement ran (its output blocked, or the
    // model computed) ends the program here, not only at the next wait for the keyboard.
    endIfSignalCaught();
}

std::string_view buildSharedRecord(ByteBuffer& scratch, const RecordLayout& layout,
                                   std::initializer_list<FieldValue> values) {
    scratch.clear();
    buildRecords(layout, std::span<const FieldValue>(values.begin(), values.size()), scratch,
                 [](std::size_t) {});
    return scratch.view();
}

void showRecord(ConsoleDestination& console, std::string_view record) {
    completeConsoleRecord(console, record);
    endIfSignalCaught();
}

bool consoleLineOpen() {
    return theConsole().lineOpen;
}

}  // namespace olitra
