// Shortest round-trip digits of a float by Ryu (Ulf Adams, "Ryu: fast float-to-string
// conversion", PLDI 2018), written here from the paper's description: the value and the
// two halfway points to its neighbours are scaled to decimal with one 64-bit multiplier each,
// and digits are dropped while the scaled interval still holds a shorter number.
#include "export/shortest_float.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace olitra::exporter {
namespace {

using std::uint32_t;
using std::uint64_t;
using Wide = unsigned __int128;

constexpr int kMantissaBits = 23;
constexpr int kExponentBias = 127;
// The bits of the multipliers 5^i / 2^k and 2^k / 5^q.
constexpr int kPow5Bits = 61;
constexpr int kPow5InverseBits = 59;
// The largest powers of five the scaling needs, for the smallest and the largest floats.
constexpr int kPow5Count = 48;
constexpr int kPow5InverseCount = 32;

// ceil(log2(5^e)) for e > 0 (and 1 for e = 0), valid far beyond the float range.
constexpr int pow5Bits(int e) {
    return static_cast<int>((static_cast<uint32_t>(e) * 1217359u) >> 19) + 1;
}
// floor(log10(2^e)) and floor(log10(5^e)) for the exponents a float has.
constexpr uint32_t log10Pow2(int e) {
    return (static_cast<uint32_t>(e) * 78913u) >> 18;
}
constexpr uint32_t log10Pow5(int e) {
    return (static_cast<uint32_t>(e) * 732923u) >> 20;
}

constexpr Wide pow5(int e) {
    Wide p = 1;
    for (int i = 0; i < e; ++i) p *= 5;
    return p;
}

// floor(5^i / 2^(pow5Bits(i) - 61)): the top 61 bits of 5^i (5^47 still fits 128 bits).
constexpr std::array<uint64_t, kPow5Count> makePow5Table() {
    std::array<uint64_t, kPow5Count> table{};
    for (int i = 0; i < kPow5Count; ++i) {
        const int shift = pow5Bits(i) - kPow5Bits;
        const Wide p = pow5(i);
        table[i] = static_cast<uint64_t>(shift >= 0 ? p >> shift : p << -shift);
    }
    return table;
}

// floor(2^(pow5Bits(q) - 1 + 59) / 5^q) + 1, by long division one bit at a time: the
// dividend reaches 2^131, beyond 128 bits, the remainder stays below 5^q.
constexpr std::array<uint64_t, kPow5InverseCount> makePow5InverseTable() {
    std::array<uint64_t, kPow5InverseCount> table{};
    for (int q = 0; q < kPow5InverseCount; ++q) {
        const Wide divisor = pow5(q);
        const int exponent = pow5Bits(q) - 1 + kPow5InverseBits;
        Wide remainder = 1;
        Wide quotient = remainder / divisor;
        remainder %= divisor;
        for (int bit = 0; bit < exponent; ++bit) {
            remainder <<= 1;
            quotient <<= 1;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
        }
        table[q] = static_cast<uint64_t>(quotient) + 1;
    }
    return table;
}

constexpr std::array<uint64_t, kPow5Count> kPow5 = makePow5Table();
constexpr std::array<uint64_t, kPow5InverseCount> kPow5Inverse = makePow5InverseTable();

// (m * factor) >> shift for the shifts of the scaling, all above 32: the 96-bit product
// moves down 32 places first, so that the rest is a plain 64-bit shift.
uint32_t mulShift(uint32_t m, uint64_t factor, int shift) {
    const uint64_t high = static_cast<uint64_t>((static_cast<Wide>(m) * factor) >> 32);
    return static_cast<uint32_t>(high >> (shift - 32));
}
uint32_t mulPow5InverseDivPow2(uint32_t m, uint32_t q, int j) {
    return mulShift(m, kPow5Inverse[q], j);
}
uint32_t mulPow5DivPow2(uint32_t m, uint32_t i, int j) {
    return mulShift(m, kPow5[i], j);
}

bool multipleOfPowerOf5(uint32_t value, uint32_t p) {
    uint32_t count = 0;
    while (value % 5 == 0) {
        value /= 5;
        ++count;
    }
    return count >= p;
}
bool multipleOfPowerOf2(uint32_t value, uint32_t p) {
    return (value & ((1u << p) - 1)) == 0;
}

// The float as digits * 10^exponent, digits without trailing zeros only where that is the
// shortest form.
struct Decimal {
    uint32_t digits;
    int exponent;
};

Decimal shortestDecimal(uint32_t mantissa, uint32_t biasedExponent) {
    int e2;
    uint32_t m2;
    if (biasedExponent == 0) {
        e2 = 1 - kExponentBias - kMantissaBits - 2;
        m2 = mantissa;
    } else {
        e2 = static_cast<int>(biasedExponent) - kExponentBias - kMantissaBits - 2;
        m2 = (1u << kMantissaBits) | mantissa;
    }
    // An even mantissa owns the halfway points: they read back to it (ties to even).
    const bool acceptBounds = (m2 & 1) == 0;

    // The value and its halfway points, times four: the lower one is nearer where the
    // exponent steps down (a power of two), unless it is the smallest normal exponent.
    const uint32_t mv = 4 * m2;
    const uint32_t mp = 4 * m2 + 2;
    const uint32_t mmShift = (mantissa != 0 || biasedExponent <= 1) ? 1 : 0;
    const uint32_t mm = 4 * m2 - 1 - mmShift;

    uint32_t vr, vp, vm;
    int e10;
    bool vmIsTrailingZeros = false;
    bool vrIsTrailingZeros = false;
    uint32_t lastRemovedDigit = 0;
    if (e2 >= 0) {
        const uint32_t q = log10Pow2(e2);
        e10 = static_cast<int>(q);
        const int k = kPow5InverseBits + pow5Bits(static_cast<int>(q)) - 1;
        const int i = -e2 + static_cast<int>(q) + k;
        vr = mulPow5InverseDivPow2(mv, q, i);
        vp = mulPow5InverseDivPow2(mp, q, i);
        vm = mulPow5InverseDivPow2(mm, q, i);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            // The loop below removes at least one digit: the first of them is needed for
            // the rounding and would otherwise be lost in the scaling.
            const int l = kPow5InverseBits + pow5Bits(static_cast<int>(q) - 1) - 1;
            lastRemovedDigit =
                mulPow5InverseDivPow2(mv, q - 1, -e2 + static_cast<int>(q) - 1 + l) % 10;
        }
        if (q <= 9) {
            // Only then can one of the three be an exact multiple of 10^q.
            if (mv % 5 == 0) {
                vrIsTrailingZeros = multipleOfPowerOf5(mv, q);
            } else if (acceptBounds) {
                vmIsTrailingZeros = multipleOfPowerOf5(mm, q);
            } else {
                vp -= multipleOfPowerOf5(mp, q) ? 1 : 0;
            }
        }
    } else {
        const uint32_t q = log10Pow5(-e2);
        e10 = static_cast<int>(q) + e2;
        const int i = -e2 - static_cast<int>(q);
        const int k = pow5Bits(i) - kPow5Bits;
        int j = static_cast<int>(q) - k;
        vr = mulPow5DivPow2(mv, static_cast<uint32_t>(i), j);
        vp = mulPow5DivPow2(mp, static_cast<uint32_t>(i), j);
        vm = mulPow5DivPow2(mm, static_cast<uint32_t>(i), j);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            j = static_cast<int>(q) - 1 - (pow5Bits(i + 1) - kPow5Bits);
            lastRemovedDigit = mulPow5DivPow2(mv, static_cast<uint32_t>(i + 1), j) % 10;
        }
        if (q <= 1) {
            // mv, mp and mm all end in at least q zeros (two bits of them are the factor 4).
            vrIsTrailingZeros = true;
            if (acceptBounds) {
                vmIsTrailingZeros = mmShift == 1;
            } else {
                --vp;
            }
        } else if (q < 31) {
            vrIsTrailingZeros = multipleOfPowerOf2(mv, q - 1);
        }
    }

    int removed = 0;
    uint32_t output;
    if (vmIsTrailingZeros || vrIsTrailingZeros) {
        // The rare exact cases: a bound that is itself a short decimal, or a value exactly
        // halfway between two candidates.
        while (vp / 10 > vm / 10) {
            vmIsTrailingZeros &= vm % 10 == 0;
            vrIsTrailingZeros &= lastRemovedDigit == 0;
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        if (vmIsTrailingZeros) {
            while (vm % 10 == 0) {
                vrIsTrailingZeros &= lastRemovedDigit == 0;
                lastRemovedDigit = vr % 10;
                vr /= 10;
                vp /= 10;
                vm /= 10;
                ++removed;
            }
        }
        if (vrIsTrailingZeros && lastRemovedDigit == 5 && vr % 2 == 0) {
            lastRemovedDigit = 4;  // exactly halfway: round to even
        }
        const bool roundUp =
            (vr == vm && (!acceptBounds || !vmIsTrailingZeros)) || lastRemovedDigit >= 5;
        output = vr + (roundUp ? 1 : 0);
    } else {
        // The common case: no exact ties. Two digits at a time first, which is all that
        // is to remove for about half of the floats.
        if (vp / 100 > vm / 100) {
            lastRemovedDigit = vr % 100 >= 50 ? 5 : 0;
            vr /= 100;
            vp /= 100;
            vm /= 100;
            removed += 2;
        }
        while (vp / 10 > vm / 10) {
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        output = vr + ((vr == vm || lastRemovedDigit >= 5) ? 1 : 0);
    }
    return {output, e10 + removed};
}

// The number of digits of a float's shortest digits, at most nine: most have seven to nine.
int digitCount(uint32_t v) {
    return v >= 100000000  ? 9
           : v >= 10000000 ? 8
           : v >= 1000000  ? 7
           : v >= 100000   ? 6
           : v >= 10000    ? 5
           : v >= 1000     ? 4
           : v >= 100      ? 3
           : v >= 10       ? 2
                           : 1;
}

int digitCount(uint64_t v) {
    int count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

constexpr uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the length decimal digits of v at out, two at a time from the last.
template <typename Unsigned>
void writeDigits(char* out, Unsigned v, int length) {
    char* p = out + length;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * v, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
}

// d.ddde+XX or d.ddde-XX: a float's decimal exponent has at most two digits.
char* writeExponentForm(char* out, Decimal d, int length) {
    writeDigits(out + 1, d.digits, length);
    out[0] = out[1];
    char* p = out + 1;
    if (length > 1) {
        *p = '.';
        p += length;
    }
    const int exponent = d.exponent + length - 1;
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    std::memcpy(p, kDigitPairs + 2 * (exponent < 0 ? -exponent : exponent), 2);
    return p + 2;
}

// The digits with the decimal point where it belongs, or zeros before them. A float whose
// shortest digits end in zeros before the point is an integer, and the plain form writes
// that integer exactly, as printf's %f does, not the shortest digits filled up with zeros.
char* writePlainForm(char* out, Decimal d, int length, float magnitude) {
    if (d.exponent > 0) {
        const uint64_t integer = static_cast<uint64_t>(magnitude);
        const int integerLength = digitCount(integer);
        writeDigits(out, integer, integerLength);
        return out + integerLength;
    }
    if (d.exponent == 0) {
        writeDigits(out, d.digits, length);
        return out + length;
    }
    const int integerDigits = length + d.exponent;
    if (integerDigits > 0) {
        // The two sides of the point apart; the fraction (at most eight digits) on zeros
        // for the ones its number lacks in front.
        const int fractionDigits = -d.exponent;
        const uint32_t scale = kPow10[fractionDigits];
        writeDigits(out, d.digits / scale, integerDigits);
        out[integerDigits] = '.';
        std::memcpy(out + integerDigits + 1, "00000000", 8);
        writeDigits(out + integerDigits + 1, d.digits % scale, fractionDigits);
        return out + length + 1;
    }
    // The plain form wins over the exponent form only with at most three zeros after the
    // point.
    const int leadingZeros = -integerDigits;
    std::memcpy(out, "0.000", 5);
    writeDigits(out + 2 + leadingZeros, d.digits, length);
    return out + 2 + leadingZeros + length;
}

}  // namespace

char* writeShortestFloat(char* out, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const uint32_t mantissa = bits & ((1u << kMantissaBits) - 1);
    const uint32_t biasedExponent = (bits >> kMantissaBits) & 0xffu;
    if (negative) *out++ = '-';
    if (biasedExponent == 0xffu) {
        std::memcpy(out, mantissa != 0 ? "nan" : "inf", 3);
        return out + 3;
    }
    if (biasedExponent == 0 && mantissa == 0) {
        *out = '0';
        return out + 1;
    }

    const Decimal d = shortestDecimal(mantissa, biasedExponent);
    const int length = digitCount(d.digits);
    // The plain form where it is no longer than the exponent form (d.ddd, 'e', sign and
    // two digits).
    const int exponentLength = length + (length > 1 ? 1 : 0) + 4;
    int plainLength;
    if (d.exponent >= 0) {
        plainLength = length + d.exponent;
    } else if (length + d.exponent > 0) {
        plainLength = length + 1;
    } else {
        plainLength = 2 - d.exponent;
    }
    return plainLength <= exponentLength ? writePlainForm(out, d, length, negative ? -value : value)
                                         : writeExponentForm(out, d, length);
}

}  // namespace olitra::exporter
