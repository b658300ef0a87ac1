// F and E editing of single-precision values.
//
// A value is first written as 0.D1D2...Dn x 10^p with at most 16 significant digits,
// rounded from its exact binary value.  Rounding to the digits a field shows then looks at
// the next digit of that string alone, so the rounding is half away from zero on the
// 16-digit string: 0.125 shows as .13, while 2.675 (stored as 2.67499995...) shows as 2.67.
#include "output/number_editing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace olitra {

namespace {

constexpr int kSignificantDigits = 16;  // taken from the exact value before any field rounding
constexpr int kValueDigits = 7;         // at most this many digits come from the value

// 0.D1D2...Dn x 10^pointPosition; count == 0 means the value is zero.  Trailing zeros
// are never stored: every digit position past count is a zero.
struct DecimalDigits {
    char digits[kSignificantDigits];
    int count;
    int pointPosition;
    bool negative;

    char digitAt(int index) const { return index < count ? digits[index] : '0'; }
};

void dropTrailingZeros(DecimalDigits& dec) {
    while (dec.count > 0 && dec.digits[dec.count - 1] == '0') --dec.count;
}

int parseExponent(const char* first, const char* last) {
    const bool negative = *first == '-';
    int magnitude = 0;
    for (const char* c = first + 1; c != last; ++c) magnitude = magnitude * 10 + (*c - '0');
    return negative ? -magnitude : magnitude;
}

DecimalDigits decimalDigitsOf(float value) {
    DecimalDigits dec{};
    if (value == 0.0f) return dec;  // -0 included: digit string 0, no sign
    dec.negative = std::signbit(value);
    // Scientific form with 15 decimals is d.ddddddddddddddde+XX: 16 significant digits,
    // correctly rounded (ties to even) from the exact double, which holds the float exactly.
    char text[32];
    const double magnitude = std::fabs(static_cast<double>(value));
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    dec.digits[0] = text[0];
    for (int i = 1; i < kSignificantDigits; ++i) dec.digits[i] = text[i + 1];  // skip the '.'
    dec.count = kSignificantDigits;
    constexpr int kExponentSign = kSignificantDigits + 2;  // behind the digits, '.', and 'e'
    dec.pointPosition = parseExponent(text + kExponentSign, result.ptr) + 1;
    dropTrailingZeros(dec);
    return dec;
}

// Keeps `kept` digits; the digit behind them alone decides whether they are raised.  A
// value that rounds to nothing loses its sign.
void roundToDigits(DecimalDigits& dec, int kept) {
    if (dec.count <= kept) return;
    const bool raise = dec.digits[kept] >= '5';
    dec.count = kept;
    if (raise) {
        int i = kept - 1;
        while (i >= 0 && dec.digits[i] == '9') dec.digits[i--] = '0';
        if (i >= 0) {
            ++dec.digits[i];
        } else {  // carry out of the first digit: 1 followed by zeros, one place further left
            dec.digits[0] = '1';
            dec.count = 1;
            ++dec.pointPosition;
        }
    }
    dropTrailingZeros(dec);
    if (dec.count == 0) dec.negative = false;
}

void appendAsterisks(std::string& out, int w) {
    out.append(static_cast<std::size_t>(w), '*');
}

void appendLeadingBlanks(std::string& out, int w, int textLength) {
    out.append(static_cast<std::size_t>(w - textLength), ' ');
}

void appendDigits(std::string& out, const DecimalDigits& dec, int first, int count) {
    for (int i = first; i < first + count; ++i) out.push_back(dec.digitAt(i));
}

}  // namespace

void appendFixed(std::string& out, float value, int w, int d) {
    if (!std::isfinite(value)) return appendAsterisks(out, w);
    DecimalDigits dec = decimalDigitsOf(value);
    const int shownDigits = d + dec.pointPosition;
    if (shownDigits < 0) {
        dec = DecimalDigits{};  // too small for the first place after the point
    } else {
        roundToDigits(dec, std::min(shownDigits, kValueDigits));
    }
    const int p = dec.pointPosition;
    const int signLength = dec.negative ? 1 : 0;
    // With no digit after the point, a value that rounds to zero still shows a "0" before it.
    const int digitsBeforePoint = p > 0 ? p : (d == 0 ? 1 : 0);
    const int zerosAfterPoint = p < 0 ? -p : 0;
    const int digitsAfterZeros = d - zerosAfterPoint;
    const int textLength = signLength + digitsBeforePoint + 1 + d;
    if (textLength > w) return appendAsterisks(out, w);

    appendLeadingBlanks(out, w, textLength);
    if (dec.negative) out.push_back('-');
    if (p > 0) {
        appendDigits(out, dec, 0, p);
    } else if (digitsBeforePoint == 1) {
        out.push_back('0');
    }
    out.push_back('.');
    out.append(static_cast<std::size_t>(zerosAfterPoint), '0');
    appendDigits(out, dec, p > 0 ? p : 0, digitsAfterZeros);
}

void appendExponent(std::string& out, float value, int w, int d) {
    if (!std::isfinite(value)) return appendAsterisks(out, w);
    DecimalDigits dec = decimalDigitsOf(value);
    roundToDigits(dec, std::min(d, kValueDigits));
    constexpr int kExponentLength = 4;  // E, its sign, two digits
    const int signLength = dec.negative ? 1 : 0;
    const int textLength = signLength + 1 + d + kExponentLength;
    if (textLength > w) return appendAsterisks(out, w);

    appendLeadingBlanks(out, w, textLength);
    if (dec.negative) out.push_back('-');
    out.push_back('.');
    appendDigits(out, dec, 0, d);
    const int exponent = dec.count == 0 ? 0 : dec.pointPosition;
    const int magnitude = std::abs(exponent);
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    out.push_back(static_cast<char>('0' + magnitude / 10));
    out.push_back(static_cast<char>('0' + magnitude % 10));
}

}  // namespace olitra
