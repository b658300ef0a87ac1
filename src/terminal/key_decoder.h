// Turns the bytes a terminal sends for one key press into the PC's key codes: an ordinary
// key is its CP437 code; a function or cursor key is 0 followed by a second code (59 for
// F1), as the PC keyboard delivers them.
#pragma once

#include <functional>

namespace olitra {

// Waits as long as it takes for the first byte of a key.
inline constexpr int kWaitForever = -1;
// How long the rest of an escape sequence may take to arrive: a terminal sends a key's
// sequence at once, so an ESC with nothing behind it within this time is the Esc key.
inline constexpr int kSequenceWaitMs = 50;

// The next byte from the keyboard (0 to 255), waiting at most waitMs milliseconds
// (kWaitForever: without a limit); -1 when no byte came in that time or the input ended.
using KeyByteSource = std::function<int(int waitMs)>;

// The second code of an escape sequence this program does not know: an extended key that
// is no function or cursor key of the PC, and certainly not F1.
inline constexpr int kUnknownKeyCode = 0;

struct DecodedKey {
    int code = -1;       // 0 to 255; 0 announces an extended key; -1 when the input ended
    int secondCode = 0;  // the extended key's second code
};

// Reads the bytes of exactly one key press from next and decodes them. A lone ESC is the
// ordinary key 27; an escape sequence (ESC "[" or ESC "O" forms of xterm, tmux, screen and
// the Linux console, with or without modifiers, which are ignored) is an extended key; an
// unknown sequence is consumed whole and is the extended key kUnknownKeyCode; a UTF-8
// character is one key, its CP437 code; a NUL byte (Ctrl-@) is the PC's 0, 3.
DecodedKey decodeKey(const KeyByteSource& next);

}  // namespace olitra
