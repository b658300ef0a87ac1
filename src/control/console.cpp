#include "control/console.h"

#include <string>

#include "output/console_stream.h"

namespace olitra {

void clearScreen() { consoleWrite("\x1b[0;37;40m\x1b[2J\x1b[1;1H"); }

void setCursor(int row, int column) {
    std::string sequence = "\x1b[" + std::to_string((row & 0xFF) + 1) + ";" +
                           std::to_string((column & 0xFF) + 1) + "H";
    consoleWrite(sequence);
}

int readKeyEcho() {
    int key = readInputByte();
    if (key == kNoKey) return kNoKey;
    const char echo = static_cast<char>(key);
    consoleWrite(std::string_view(&echo, 1));
    consoleFlush();
    return key;
}

int flushAndReadKey() {
    // Scripted input is not typed-ahead input: a pipe has nothing to discard.
    return readInputByte();
}

}  // namespace olitra
