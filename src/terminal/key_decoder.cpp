#include "terminal/key_decoder.h"

#include <string>

#include "terminal/terminal_text.h"

namespace olitra {
namespace {

constexpr int kEscape = 0x1B;
constexpr int kLongestSequence = 32;  // a runaway "sequence" is cut off after this many bytes

// Second codes of the PC's function and cursor keys.
// clang-format off
enum PcKey : int {
    F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
    F11 = 133, F12 = 134, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
    Down = 80, PgDn = 81, Insert = 82, Delete = 83, ShiftTab = 15,
};
// clang-format on

struct SentKey {
    int sent;  // what identifies the key in its sequence
    int secondCode;
};

// ESC "[" n "~", by n: xterm, tmux, screen and the Linux console; 7 and 8 from rxvt.
constexpr SentKey kNumberedKeys[] = {
    {1, Home}, {2, Insert}, {3, Delete}, {4, End},  {5, PgUp}, {6, PgDn}, {7, Home},
    {8, End},  {11, F1},    {12, F2},    {13, F3},  {14, F4},  {15, F5},  {17, F6},
    {18, F7},  {19, F8},    {20, F9},    {21, F10}, {23, F11}, {24, F12},
};

// The final letter of ESC "[" ... and ESC "O" ...: cursor keys and F1 to F4.
constexpr SentKey kLetterKeys[] = {
    {'A', Up},  {'B', Down}, {'C', Right}, {'D', Left}, {'H', Home},
    {'F', End}, {'P', F1},   {'Q', F2},    {'R', F3},   {'S', F4},
};

DecodedKey ordinary(int code) {
    return {code, 0};
}
DecodedKey extended(int secondCode) {
    return {0, secondCode};
}
DecodedKey unknownSequence() {
    return extended(kUnknownKeyCode);
}

template <std::size_t N>
DecodedKey lookUp(const SentKey (&table)[N], int sent) {
    for (const SentKey& key : table) {
        if (key.sent == sent) return extended(key.secondCode);
    }
    return unknownSequence();
}

bool isParameterByte(int b) {
    return b >= 0x30 && b <= 0x3F;
}
bool isIntermediateByte(int b) {
    return b >= 0x20 && b <= 0x2F;
}
bool isFinalByte(int b) {
    return b >= 0x40 && b <= 0x7E;
}
// rxvt ends its modified keys with "$" (shift), "^" (control) or "@" (both) instead of "~".
bool endsNumberedKey(int b) {
    return b == '~' || b == '$' || b == '^' || b == '@';
}

// The first parameter of a sequence ("15" of "15;5"), 1 when there is none.
int firstParameter(const std::string& parameters) {
    int value = 0;
    bool any = false;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        any = true;
        if (value > 1000) break;
    }
    return any ? value : 1;
}

// ESC "[" seen. Reads the rest of the control sequence: parameters, intermediates, final.
DecodedKey decodeControlSequence(const KeyByteSource& next) {
    int b = next(kSequenceWaitMs);
    if (b == '[') {  // the Linux console's F1 to F5: ESC "[" "[" "A" to "E"
        int letter = next(kSequenceWaitMs);
        if (letter >= 'A' && letter <= 'E') return extended(F1 + (letter - 'A'));
        return unknownSequence();
    }
    std::string parameters;
    int length = 2;
    while (isParameterByte(b) && length < kLongestSequence) {
        parameters += static_cast<char>(b);
        b = next(kSequenceWaitMs);
        ++length;
    }
    if (endsNumberedKey(b)) return lookUp(kNumberedKeys, firstParameter(parameters));
    while (isIntermediateByte(b) && length < kLongestSequence) {
        b = next(kSequenceWaitMs);
        ++length;
    }
    if (!isFinalByte(b)) return unknownSequence();  // cut off or malformed: consumed as it is
    if (parameters.starts_with('<') || parameters.starts_with('>') || parameters.starts_with('?')) {
        return unknownSequence();  // reports (mouse, device attributes), not keys
    }
    if (b == 'Z') return extended(ShiftTab);
    return lookUp(kLetterKeys, b);
}

// ESC "O" seen: F1 to F4 and the cursor keys of application mode, an old-style modifier
// digit allowed in between (ESC "O" "5" "P").
DecodedKey decodeSingleShift(const KeyByteSource& next) {
    int b = next(kSequenceWaitMs);
    while (b >= '0' && b <= '9') b = next(kSequenceWaitMs);
    if (!isFinalByte(b)) return unknownSequence();
    return lookUp(kLetterKeys, b);
}

// The rest of a UTF-8 character whose lead byte was read.
DecodedKey decodeUtf8Key(int lead, const KeyByteSource& next) {
    std::size_t length = utf8SequenceLength(static_cast<unsigned char>(lead));
    std::string bytes(1, static_cast<char>(lead));
    for (std::size_t i = 1; i < length; ++i) {
        int b = next(kSequenceWaitMs);
        if (b < 0) break;
        bytes += static_cast<char>(b);
        if ((b & 0xC0) != 0x80) break;  // not a continuation: the character is malformed
    }
    return ordinary(static_cast<unsigned char>(cp437FromUtf8Character(bytes)));
}

// ESC seen: a key's escape sequence, Alt with a key, or the Esc key alone.
DecodedKey decodeEscape(const KeyByteSource& next) {
    int b = next(kSequenceWaitMs);
    if (b < 0) return ordinary(kEscape);
    if (b == '[') return decodeControlSequence(next);
    if (b == 'O') return decodeSingleShift(next);
    if (b >= 0x80) decodeUtf8Key(b, next);  // Alt with a non-ASCII key: consume the character
    return unknownSequence();
}

}  // namespace

DecodedKey decodeKey(const KeyByteSource& next) {
    int b = next(kWaitForever);
    if (b < 0) return {};
    if (b == kEscape) return decodeEscape(next);
    if (b == 0) return extended(3);  // Ctrl-@ is 0, 3 on the PC
    if (b >= 0x80) return decodeUtf8Key(b, next);
    return ordinary(b);
}

}  // namespace olitra
