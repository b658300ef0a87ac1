// One output statement: turns a layout and its values into records.
#pragma once

#include <array>
#include <cstddef>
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

// Appends `blanks` blanks and then the text of one field (A, Aw, Fw.d or Ew.d) for value.
// An F or E field takes its room together with the blanks before it: the rows of the report
// are six such fields each, and nothing else, so this is done where the records are built.
inline void appendField(ByteBuffer& record, int blanks, const LayoutItem& field,
                        const FieldValue& value) {
    const auto blankCount = static_cast<std::size_t>(blanks);
    if (field.kind == ItemKind::Text) {
        record.appendRepeated(blankCount, ' ');
        appendText(record, field.count, value.text);
        return;
    }
    char* at = fillBytes(record.extend(blankCount + static_cast<std::size_t>(field.count)),
                         blankCount, ' ');
    if (field.kind == ItemKind::Fixed) {
        writeFixed(at, value.real, field.count, field.digits);
    } else {
        writeExponent(at, value.real, field.count, field.digits);
    }
}

// Runs the statement over layout and values, building every record in place at the end of
// out and calling complete(start) when the record from out[start] to the end is whole, the
// last one included even when it is empty. complete may change out as it likes (end the
// record, move it, take it away); the next record starts at the end of out as it is left.
// Returns true when the statement reached \ after its last value, which asks the console to
// hold the cursor.
// Blanks from nX stay pending until a literal or a field follows in the same record, so a
// record never ends with them. The statement stops at the first field with no value left.
template <class Complete>
bool buildRecords(const RecordLayout& layout, std::span<const FieldValue> values, ByteBuffer& out,
                  Complete&& complete) {
    struct Group {
        std::size_t open;
        int remaining;
    };
    std::array<Group, 4> groups{};  // the layouts nest groups at most one deep
    std::size_t depth = 0;
    std::size_t nextValue = 0;
    int pendingBlanks = 0;
    bool holds = false;
    std::size_t start = out.size();
    const auto items = layout.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LayoutItem& item = items[i];
        switch (item.kind) {
            case ItemKind::Literal:
                out.appendRepeated(static_cast<std::size_t>(pendingBlanks), ' ');
                pendingBlanks = 0;
                out.append(item.text);
                break;
            case ItemKind::Skip:
                pendingBlanks += item.count;
                break;
            case ItemKind::Text:
            case ItemKind::Fixed:
            case ItemKind::Exponent:
                if (nextValue == values.size()) {
                    i = items.size();  // no value left: the statement ends here
                    break;
                }
                appendField(out, pendingBlanks, item, values[nextValue++]);
                pendingBlanks = 0;
                break;
            case ItemKind::GroupOpen:
                groups[depth++] = {i, item.count};
                break;
            case ItemKind::GroupClose:
                if (--groups[depth - 1].remaining > 0) {
                    i = groups[depth - 1].open;
                } else {
                    --depth;
                }
                break;
            case ItemKind::RecordEnd:
                pendingBlanks = 0;
                complete(start);
                start = out.size();
                break;
            case ItemKind::HoldCursor:
                if (nextValue == values.size()) holds = true;
                break;
        }
    }
    complete(start);
    return holds;
}

// The records a statement builds, as the report file stores them without their CR LF.
std::vector<std::string> recordTexts(const RecordLayout& layout,
                                     std::initializer_list<FieldValue> values = {});

}  // namespace olitra
