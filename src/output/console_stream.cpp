/*
 * Converts and buffers the console's bytes between the program and two descriptors, with one
 * shared state object behind every function. Written text collects in the output buffer, turned
 * from code page 437 into UTF-8 only for a terminal, and leaves on a flush. Reads are served from
 * the input buffer, and refilling it flushes the output first. attachConsole sets the descriptors
 * the other calls use.
 */
#include "output/console_stream.h"

#include <unistd.h>

#include <cerrno>

#include "output/cp437.h"

namespace olitra {
namespace {

constexpr std::size_t kReadChunk = 4096;

// Handles 0x80 to 0xFFFF only, as two or three bytes; ASCII must not come here. U+2302 becomes E2
// 8C 82.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

void appendTerminalText(std::string& out, std::string_view cp437) {
    for (char c : cp437) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x7F) {
            out += c;
        } else if (byte == 0x7F) {
            appendUtf8(out, kCp437House);
        } else {
            appendUtf8(out, kCp437High[byte - 0x80]);
        }
    }
}

// Reads more bytes into the input buffer; false at the end of the input.
bool fillInput(ConsoleStreams& s) {
    consoleFlush();  // whatever the user should see is out before we wait
    // Consumed bytes are dropped once they make up half the buffer, which keeps the copying small:
    // with 3000 of 5000 consumed, 2000 move to the front.
    if (s.inputPos > 0 && s.inputPos * 2 >= s.input.size()) {
        s.input.erase(0, s.inputPos);
        s.inputPos = 0;
    }
    char chunk[kReadChunk];
    for (;;) {
        ssize_t n = ::read(s.inFd, chunk, sizeof chunk);
        if (n > 0) {
            s.input.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

}  // namespace

ConsoleStreams& consoleStreams() {
    static ConsoleStreams streams;
    return streams;
}

void attachConsole(int inFd, int outFd) {
    ConsoleStreams& s = consoleStreams();
    // Unread input and unflushed output of the previous descriptors are discarded here.
    s = ConsoleStreams{};
    s.inFd = inFd;
    s.outFd = outFd;
    s.inIsTerminal = ::isatty(inFd) == 1;
    s.outIsTerminal = ::isatty(outFd) == 1;
}

void consoleWrite(std::string_view cp437) {
    ConsoleStreams& s = consoleStreams();
    if (s.outIsTerminal) {
        appendTerminalText(s.output, cp437);
    } else {
        s.output.append(cp437);
    }
}

void consoleFlush() {
    ConsoleStreams& s = consoleStreams();
    std::size_t done = 0;
    while (done < s.output.size()) {
        ssize_t n = ::write(s.outFd, s.output.data() + done, s.output.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a closed pipe or a full disk: the console is ignored
        done += static_cast<std::size_t>(n);
    }
    s.output.clear();
}

std::optional<std::string_view> readInputLine() {
    ConsoleStreams& s = consoleStreams();
    std::size_t searched = s.inputPos;
    for (;;) {
        std::size_t lf = s.input.find('\n', searched);
        if (lf != std::string::npos) {
            std::size_t start = s.inputPos;
            std::size_t end = lf;
            if (end > start && s.input[end - 1] == '\r') --end;
            s.inputPos = lf + 1;
            // The view points into the input buffer, so it holds only until a later read refills
            // that buffer.
            return std::string_view(s.input).substr(start, end - start);
        }
        std::size_t scanned = s.input.size() - s.inputPos;
        if (!fillInput(s)) break;
        // fillInput may have moved the unread bytes, so the resume point is counted from the new
        // inputPos.
        searched = s.inputPos + scanned;
    }
    // A last line without a line feed is still returned; the end is reported only when nothing is
    // left.
    if (s.inputPos == s.input.size()) return std::nullopt;
    std::size_t start = s.inputPos;
    s.inputPos = s.input.size();
    return std::string_view(s.input).substr(start);
}

int readInputByte() {
    ConsoleStreams& s = consoleStreams();
    if (s.inputPos == s.input.size() && !fillInput(s)) return -1;
    // Going through unsigned char keeps byte 0xFF as 255, distinct from the -1 for the end.
    return static_cast<unsigned char>(s.input[s.inputPos++]);
}

void consoleShutdown() { consoleFlush(); }

}  // namespace olitra
