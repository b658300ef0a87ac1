// Record layouts: the constant description of one output or input statement.
// A layout is a list of items (literal, nX, A/Aw, Fw.d, Ew.d, n( ... ), / and \) plus
// the statement number that error reports name to locate it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace olitra {

enum class ItemKind : std::uint8_t {
    Literal,     // "text"
    Skip,        // nX
    Text,        // A (width 0) or Aw
    Fixed,       // Fw.d
    Exponent,    // Ew.d
    GroupOpen,   // n(
    GroupClose,  // )
    RecordEnd,   // /
    HoldCursor,  // "\"
};

struct LayoutItem {
    ItemKind kind;
    int count = 0;   // n of nX and n( ; the width w of a field (0 for a bare A)
    int digits = 0;  // d of Fw.d and Ew.d
    std::string_view text{};
};

struct RecordLayout {
    std::span<const LayoutItem> items;
    int statement = 0;  // shown in the position prefix of a run-time error report
};

constexpr LayoutItem lit(std::string_view text) {
    return {ItemKind::Literal, 0, 0, text};
}
constexpr LayoutItem skip(int n) {
    return {ItemKind::Skip, n};
}
constexpr LayoutItem fieldA() {
    return {ItemKind::Text, 0};
}
constexpr LayoutItem fieldA(int w) {
    return {ItemKind::Text, w};
}
constexpr LayoutItem fieldF(int w, int d) {
    return {ItemKind::Fixed, w, d};
}
constexpr LayoutItem fieldE(int w, int d) {
    return {ItemKind::Exponent, w, d};
}
constexpr LayoutItem group(int n) {
    return {ItemKind::GroupOpen, n};
}
constexpr LayoutItem groupEnd() {
    return {ItemKind::GroupClose};
}
constexpr LayoutItem endRecord() {
    return {ItemKind::RecordEnd};
}
constexpr LayoutItem holdCursor() {
    return {ItemKind::HoldCursor};
}

// One value handed to an output statement: a real for F and E fields, a text for A fields.
struct FieldValue {
    constexpr FieldValue(float v) : real(v), isText(false) {}
    constexpr FieldValue(std::string_view t) : text(t), isText(true) {}
    constexpr FieldValue(const char* t) : text(t), isText(true) {}
    float real = 0.0f;
    std::string_view text{};
    bool isText;
};

}  // namespace olitra
