// F and E editing of single-precision values.
//
// A value is first written as 0.D1D2...Dn x 10^p with at most 16 significant digits,
// rounded from its exact binary value.  Rounding to the digits a field shows then looks at
// the next digit of that string alone, so the rounding is half away from zero on the
// 16-digit string: 0.125 shows as .13, while 2.675 (stored as 2.67499995...) shows as 2.67.
#include "output/number_editing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// The general way: the library's correctly rounded scientific form. Slow, so it serves only
// magnitudes below about 1E-28, which the fast way below cannot reach.
void libraryDigits(DecimalDigits& dec, float value) {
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
}

// ---- The fast way: exact integer arithmetic on the float's own bits ----------------------
//
// A float is m 2^e with m below 2^24. Its 16 digits are D = m 2^e 10^s rounded to an
// integer (half to even, as the library does), with s = 16 - p chosen so that D has 16
// digits. 128-bit integers hold m 5^s for every s up to 44 and m 2^e for every float, so
// the product and its rounding are exact.

using Bits128 = unsigned __int128;

constexpr int kFastScaleLimit = 44;  // m 5^44 < 2^127
constexpr int kLargestPowerOfTen = 38;

template <int kBase, int kLast>
constexpr std::array<Bits128, kLast + 1> powersOf() {
    std::array<Bits128, kLast + 1> powers{};
    powers[0] = 1;
    for (int k = 1; k <= kLast; ++k) powers[k] = powers[k - 1] * kBase;
    return powers;
}

constexpr auto kPowersOfFive = powersOf<5, kFastScaleLimit>();
constexpr auto kPowersOfTen = powersOf<10, kLargestPowerOfTen>();
constexpr std::uint64_t kSixteenDigits = 10000000000000000u;  // 10^16

// floor(m 2^e 10^s), whether the rest is below, at or above one half (-1, 0, +1), and
// whether there is any rest at all.
struct Scaled {
    std::uint64_t whole;
    int restAgainstHalf;
    bool restIsZero;
};

int compare(Bits128 a, Bits128 b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// False when the scale is beyond the fast way's reach. The result is below 10^17.
bool scaleExactly(std::uint32_t m, int e, int s, Scaled& scaled) {
    if (s < 0) {  // a large value: m 2^e is a whole number, divided by 10^-s
        const Bits128 value = static_cast<Bits128>(m) << e;
        const Bits128 divisor = kPowersOfTen[-s];
        const Bits128 whole = value / divisor;
        const Bits128 rest = value - whole * divisor;
        scaled = {static_cast<std::uint64_t>(whole), compare(2 * rest, divisor), rest == 0};
        return true;
    }
    if (s > kFastScaleLimit) return false;
    const Bits128 product = m * kPowersOfFive[s];  // m 2^e 10^s = m 5^s 2^(e+s)
    const int shift = e + s;
    if (shift >= 0) {
        scaled = {static_cast<std::uint64_t>(product << shift), -1, true};
        return true;
    }
    const Bits128 whole = product >> -shift;
    const Bits128 rest = product - (whole << -shift);
    scaled = {static_cast<std::uint64_t>(whole), compare(rest, Bits128{1} << (-shift - 1)),
              rest == 0};
    return true;
}

// The eight decimal digits of n below 10^8, one in each byte of the result, the first digit
// in the lowest byte, worked out in the lanes of one 64-bit integer: n splits into two
// 4-digit halves, each of those into two 2-digit halves, each of those into two digits. The
// multiply-and-shift pairs divide by 100 (exact for lanes below 10^4) and by 10 (exact
// below 100).
std::uint64_t eightDigits(std::uint32_t n) {
    std::uint64_t lanes = n / 10000 | static_cast<std::uint64_t>(n % 10000) << 32;
    std::uint64_t quotients = ((lanes * 10486) >> 20) & 0x0000007F0000007Fu;
    lanes = quotients | (lanes - quotients * 100) << 16;
    quotients = ((lanes * 103) >> 10) & 0x000F000F000F000Fu;
    return quotients | (lanes - quotients * 10) << 8;
}

// Stores eight digits from eightDigits as characters and returns how many of them are
// zeros at the end: zero bytes at the top of the lanes.
int storeEightDigits(char* out, std::uint64_t digits) {
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t characters = digits + 0x3030303030303030u;  // '0' in every byte
    std::memcpy(out, &characters, sizeof characters);
    return std::countl_zero(digits) / 8;
}

bool fastDigits(DecimalDigits& dec, float value) {
    // |value| = m 2^e, from the bits: a subnormal has no hidden leading bit.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
    const int biasedExponent = static_cast<int>(bits >> 23);
    const std::uint32_t m = biasedExponent == 0 ? bits : (bits & 0x7FFFFFu) | 0x800000u;
    const int e = (biasedExponent == 0 ? 1 : biasedExponent) - 150;
    // |value| >= 2^(binaryExponent - 1), so p is the floor of that power's log10 plus one,
    // or one more (78913 / 2^18 is log10 2 closely enough for every float).
    const int binaryExponent = e + std::bit_width(m);
    int p = (((binaryExponent - 1) * 78913) >> 18) + 1;
    Scaled scaled{};
    if (!scaleExactly(m, e, kSignificantDigits - p, scaled)) return false;
    if (scaled.whole >= kSixteenDigits) {
        // 17 digits: p is one more, and the last of them joins the rest. That rest, a tenth
        // of (last digit + old rest), is at one half only for a 5 with nothing behind it.
        const auto last = static_cast<int>(scaled.whole % 10);
        scaled.restAgainstHalf = last != 5 ? (last > 5 ? 1 : -1) : (scaled.restIsZero ? 0 : 1);
        scaled.whole /= 10;
        ++p;
    }
    std::uint64_t digits = scaled.whole;
    if (scaled.restAgainstHalf > 0 || (scaled.restAgainstHalf == 0 && (digits & 1) != 0)) ++digits;
    if (digits == kSixteenDigits) {  // rounded up to the next power of ten
        digits /= 10;
        ++p;
    }
    constexpr std::uint64_t kEightDigits = 100000000;
    const int firstZeros = storeEightDigits(
        dec.digits, eightDigits(static_cast<std::uint32_t>(digits / kEightDigits)));
    const int lastZeros = storeEightDigits(
        dec.digits + 8, eightDigits(static_cast<std::uint32_t>(digits % kEightDigits)));
    dec.count = kSignificantDigits - (lastZeros == 8 ? 8 + firstZeros : lastZeros);
    dec.pointPosition = p;
    return true;
}

DecimalDigits decimalDigitsOf(float value) {
    DecimalDigits dec{};
    if (value == 0.0f) return dec;  // -0 included: digit string 0, no sign
    dec.negative = std::signbit(value);
    if (!fastDigits(dec, value)) {
        libraryDigits(dec, value);
        dropTrailingZeros(dec);
    }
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

// A field's characters, written left to right into room made for all of them at once.
struct FieldText {
    char* next;

    void put(char c) { *next++ = c; }
    void repeat(int n, char c) { next = std::fill_n(next, n, c); }
    void digits(const DecimalDigits& dec, int first, int n) {
        for (int i = first; i < first + n; ++i) put(dec.digitAt(i));
    }
};

// Room for w characters at the end of out, to be filled through the returned text.
FieldText roomFor(std::string& out, int w) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(w));
    return {out.data() + at};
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

    FieldText text = roomFor(out, w);
    text.repeat(w - textLength, ' ');
    if (dec.negative) text.put('-');
    if (p > 0) {
        text.digits(dec, 0, p);
    } else if (digitsBeforePoint == 1) {
        text.put('0');
    }
    text.put('.');
    text.repeat(zerosAfterPoint, '0');
    text.digits(dec, p > 0 ? p : 0, digitsAfterZeros);
}

void appendExponent(std::string& out, float value, int w, int d) {
    if (!std::isfinite(value)) return appendAsterisks(out, w);
    DecimalDigits dec = decimalDigitsOf(value);
    roundToDigits(dec, std::min(d, kValueDigits));
    constexpr int kExponentLength = 4;  // E, its sign, two digits
    const int signLength = dec.negative ? 1 : 0;
    const int textLength = signLength + 1 + d + kExponentLength;
    if (textLength > w) return appendAsterisks(out, w);

    FieldText text = roomFor(out, w);
    text.repeat(w - textLength, ' ');
    if (dec.negative) text.put('-');
    text.put('.');
    text.digits(dec, 0, d);
    const int exponent = dec.count == 0 ? 0 : dec.pointPosition;
    const int magnitude = std::abs(exponent);
    text.put('E');
    text.put(exponent < 0 ? '-' : '+');
    text.put(static_cast<char>('0' + magnitude / 10));
    text.put(static_cast<char>('0' + magnitude % 10));
}

}  // namespace olitra
