#include "output/record_builder.h"

#include "output/number_editing.h"

namespace olitra {
namespace {

void appendText(ByteBuffer& record, int width, std::string_view text) {
    if (width == 0) {
        record.append(text);
    } else if (static_cast<std::size_t>(width) >= text.size()) {
        record.appendRepeated(width - text.size(), ' ');
        record.append(text);
    } else {
        record.append(text.substr(0, static_cast<std::size_t>(width)));
    }
}

}  // namespace

void appendField(ByteBuffer& record, const LayoutItem& field, const FieldValue& value) {
    switch (field.kind) {
        case ItemKind::Text:
            appendText(record, field.count, value.text);
            break;
        case ItemKind::Fixed:
            writeFixed(record.extend(static_cast<std::size_t>(field.count)), value.real,
                       field.count, field.digits);
            break;
        case ItemKind::Exponent:
            writeExponent(record.extend(static_cast<std::size_t>(field.count)), value.real,
                          field.count, field.digits);
            break;
        default:
            break;
    }
}

std::vector<std::string> recordTexts(const RecordLayout& layout,
                                     std::initializer_list<FieldValue> values) {
    std::vector<std::string> records;
    ByteBuffer scratch;
    buildRecords(layout, std::span<const FieldValue>(values.begin(), values.size()), scratch,
                 [&](std::size_t start) {
                     records.emplace_back(scratch.view(start));
                     scratch.clear();
                 });
    return records;
}

}  // namespace olitra
