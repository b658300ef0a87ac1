#include "output/record_builder.h"

#include "output/number_editing.h"

namespace olitra {
namespace {

void appendText(std::string& record, int width, std::string_view text) {
    if (width == 0) {
        record.append(text);
    } else if (static_cast<std::size_t>(width) >= text.size()) {
        record.append(width - text.size(), ' ');
        record.append(text);
    } else {
        record.append(text.substr(0, static_cast<std::size_t>(width)));
    }
}

}  // namespace

void appendField(std::string& record, const LayoutItem& field, const FieldValue& value) {
    switch (field.kind) {
        case ItemKind::Text:
            appendText(record, field.count, value.text);
            break;
        case ItemKind::Fixed:
            appendFixed(record, value.real, field.count, field.digits);
            break;
        case ItemKind::Exponent:
            appendExponent(record, value.real, field.count, field.digits);
            break;
        default:
            break;
    }
}

std::vector<std::string> recordTexts(const RecordLayout& layout,
                                     std::initializer_list<FieldValue> values) {
    std::vector<std::string> records;
    std::string scratch;
    buildRecords(layout, std::span<const FieldValue>(values.begin(), values.size()), scratch,
                 [&](std::string_view record) { records.emplace_back(record); });
    return records;
}

}  // namespace olitra
