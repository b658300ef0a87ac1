#include "output/record_builder.h"

namespace olitra {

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
