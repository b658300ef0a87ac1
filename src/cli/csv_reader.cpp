#include "cli/csv_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace olitra::cli {
namespace {

bool fillChunk(CsvReader& reader) {
    while (!reader.endOfInput) {
        const ssize_t n = ::read(reader.fd, reader.chunk.data(), reader.chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) reader.readError = errno;
            reader.endOfInput = true;
            return false;
        }
        reader.chunkSize = static_cast<std::size_t>(n);
        reader.chunkPos = 0;
        return true;
    }
    return false;
}

// One physical line without its LF (and a CR before it). False at the end of the input.
// Bytes beyond the record limit are counted, not kept: tooLong tells.
bool readLine(CsvReader& reader, std::string& line, std::size_t limit, bool& tooLong) {
    line.clear();
    bool any = false;
    for (;;) {
        if (reader.chunkPos == reader.chunkSize && !fillChunk(reader)) break;
        any = true;
        const char* begin = reader.chunk.data() + reader.chunkPos;
        const std::size_t available = reader.chunkSize - reader.chunkPos;
        const void* lf = std::memchr(begin, '\n', available);
        const std::size_t take =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin)
                          : available;
        const std::size_t room = line.size() < limit ? limit - line.size() : 0;
        line.append(begin, take < room ? take : room);
        if (take > room) tooLong = true;
        reader.chunkPos += take;
        if (lf != nullptr) {
            ++reader.chunkPos;
            break;
        }
    }
    if (!any) return false;
    ++reader.lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (reader.atStart) {
        reader.atStart = false;
        if (std::string_view(line).starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    }
    return true;
}

bool isSkipped(std::string_view line) {
    if (!line.empty() && line.front() == '#') return true;
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

enum class SplitResult { Done, OpenQuote, Problem };

// Splits text into fields from scratch. OpenQuote when the text ends inside a quoted field,
// so that the next physical line belongs to the record.
SplitResult splitFields(std::string_view text, CsvRecord& record) {
    record.fields.assign(1, std::string());
    std::size_t i = 0;
    bool quoted = false;      // inside a quoted field
    bool afterQuote = false;  // a quoted field has closed; only a comma may follow
    while (i < text.size()) {
        const char c = text[i++];
        std::string& field = record.fields.back();
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i < text.size() && text[i] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
                afterQuote = true;
            }
        } else if (c == ',') {
            record.fields.emplace_back();
            afterQuote = false;
        } else if (afterQuote) {
            if (c == ' ' || c == '\t') continue;
            record.problem = "text after the closing quote of field " +
                             std::to_string(record.fields.size()) +
                             ": a quote inside a quoted field is written twice (\"\")";
            return SplitResult::Problem;
        } else if (c == '"' && field.find_first_not_of(" \t") == std::string::npos) {
            field.clear();
            quoted = true;
        } else {
            field += c;
        }
    }
    return quoted ? SplitResult::OpenQuote : SplitResult::Done;
}

}  // namespace

CsvStatus readCsvRecord(CsvReader& reader, CsvRecord& record) {
    std::string text;
    bool tooLong = false;
    do {
        if (!readLine(reader, text, CsvReader::kMaxRecordBytes, tooLong)) return CsvStatus::End;
    } while (isSkipped(text) && !tooLong);
    record.line = reader.lineNumber;
    record.problem.clear();
    std::string more;
    for (;;) {
        if (tooLong) {
            record.problem = "the record is longer than " +
                             std::to_string(CsvReader::kMaxRecordBytes / 1024) +
                             " KiB: is a quote left open?";
            return CsvStatus::Problem;
        }
        const SplitResult split = splitFields(text, record);
        if (split == SplitResult::Done) return CsvStatus::Record;
        if (split == SplitResult::Problem) return CsvStatus::Problem;
        const std::size_t room =
            text.size() < CsvReader::kMaxRecordBytes ? CsvReader::kMaxRecordBytes - text.size() : 0;
        if (!readLine(reader, more, room, tooLong)) {
            record.problem = "a quoted field is not closed before the end of the file";
            return CsvStatus::Problem;
        }
        text += '\n';
        text += more;
    }
}

}  // namespace olitra::cli
