// One output statement: turns a layout and its values into records.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/layout.h"
#include "output/number_editing.h"
#include "terminal/byte_buffer.h"

namespace olitra {

// Appends the text of an A or Aw field for text.
void appendText(ByteBuffer& record, int width, std::string_view text);

// Appends a literal step: its blanks, then its text, in the room taken once for both.
inline void appendLiteral(ByteBuffer& record, const PlanStep& step) {
    const auto blanks = static_cast<std::size_t>(step.blanks);
    char* at = fillBytes(record.extend(blanks + step.text.size()), blanks, ' ');
    if (!step.text.empty()) std::memcpy(at, step.text.data(), step.text.size());
}

// Appends a field step for value: its blanks, then the text of the field. An F or E field
// takes its room together with the blanks before it: the rows of the report are six such
// fields each, and nothing else.
inline void appendField(ByteBuffer& record, const PlanStep& step, const FieldValue& value) {
    const auto blanks = static_cast<std::size_t>(step.blanks);
    if (step.kind == StepKind::Text) {
        record.appendRepeated(blanks, ' ');
        appendText(record, step.width, value.text);
        return;
    }
    char* at = fillBytes(record.extend(blanks + static_cast<std::size_t>(step.width)), blanks, ' ');
    if (step.kind == StepKind::Fixed) {
        writeFixed(at, value.real, step.width, step.digits);
    } else {
        writeExponent(at, value.real, step.width, step.digits);
    }
}

// Runs the statement over the layout's plan and values, building every record in place at
// the end of out and calling complete(start) when the record from out[start] to the end is
// whole, the last one included even when it is empty. complete may change out as it likes
// (end the record, move it, take it away); the next record starts at the end of out as it
// is left. Returns true when the statement reached \ after its last value, which asks the
// console to hold the cursor. The statement stops at the first field with no value left.
template <class Complete>
bool buildRecords(const RecordLayout& layout, std::span<const FieldValue> values, ByteBuffer& out,
                  Complete&& complete) {
    const FieldValue* next = values.data();
    const FieldValue* const end = next + values.size();
    bool holds = false;
    std::size_t start = out.size();
    for (const PlanStep& step : layout.plan) {
        if (step.kind <= StepKind::Exponent) {
            if (next == end) break;  // a field with no value left: the statement ends here
            appendField(out, step, *next++);
        } else if (step.kind == StepKind::Literal) {
            appendLiteral(out, step);
        } else if (step.kind == StepKind::RecordEnd) {
            complete(start);
            start = out.size();
        } else if (next == end) {
            holds = true;  // \ after the last value
        }
    }
    complete(start);
    return holds;
}

// The records a statement builds, as the report file stores them without their CR LF.
std::vector<std::string> recordTexts(const RecordLayout& layout,
                                     std::initializer_list<FieldValue> values = {});

}  // namespace olitra
