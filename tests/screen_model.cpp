#include "screen_model.h"

#include <algorithm>
#include <cctype>

namespace olitra::testing {
namespace {

constexpr char kEscape = '\x1b';

// The numbers of a control sequence's parameter string "12;5", missing ones as 0.
std::array<int, 2> parameters(std::string_view text) {
    std::array<int, 2> numbers{0, 0};
    std::size_t index = 0;
    for (char c : text) {
        if (c == ';') {
            if (++index == numbers.size()) break;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            numbers[index] = numbers[index] * 10 + (c - '0');
        }
    }
    return numbers;
}

}  // namespace

ScreenModel::ScreenModel() {
    clear();
}

void ScreenModel::clear() {
    for (std::string& r : cells_) r.assign(kColumns, ' ');
}

void ScreenModel::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (!pendingEscape_.empty()) {
            pendingEscape_ += c;
            // A control sequence ends with its final byte, 0x40 to 0x7E, after "ESC [".
            const bool complete = pendingEscape_.size() > 2 && c >= 0x40 && c <= 0x7E;
            const bool notCsi = pendingEscape_.size() == 2 && c != '[';
            if (complete || notCsi) {
                escape(pendingEscape_);
                pendingEscape_.clear();
            }
            continue;
        }
        switch (c) {
            case kEscape:
                pendingEscape_ = c;
                break;
            case '\r':
                cursor_.column = 0;
                break;
            case '\n':
                lineFeed();
                break;
            case '\f':
                break;
            case '\b':
                cursor_.column = std::max(0, cursor_.column - 1);
                break;
            default:
                put(c);
        }
    }
}

void ScreenModel::escape(std::string_view sequence) {
    if (sequence.size() < 3 || sequence[1] != '[') return;
    const char final = sequence.back();
    const std::string_view body = sequence.substr(2, sequence.size() - 3);
    if (final == 'J' && body == "2") {
        clear();
    } else if (final == 'H') {
        const auto [r, c] = parameters(body);
        cursor_.row = std::clamp(std::max(r, 1) - 1, 0, kRows - 1);
        cursor_.column = std::clamp(std::max(c, 1) - 1, 0, kColumns - 1);
    }
    // Attributes (m) and any other sequence change nothing that the tests look at.
}

void ScreenModel::lineFeed() {
    if (cursor_.row < kRows - 1) {
        ++cursor_.row;
        return;
    }
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().assign(kColumns, ' ');
}

void ScreenModel::put(char glyph) {
    if (cursor_.column >= kColumns) {
        cursor_.column = 0;
        lineFeed();
    }
    cells_[cursor_.row][cursor_.column++] = glyph;
}

std::string ScreenModel::row(int r) const {
    return cells_.at(r);
}

ScreenModel::Span ScreenModel::extent(int r) const {
    const std::string& line = cells_.at(r);
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return {static_cast<int>(first), static_cast<int>(line.find_last_not_of(' '))};
}

std::string ScreenModel::text(int r, int c) const {
    std::string line = cells_.at(r).substr(c);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace olitra::testing
