/*
 * Finds each backslash-then-'n' mark and turns it into a line feed. ScanMarks alone decides what
 * counts as a mark and reports its position; the other functions differ in what they do with a
 * report: just count, copy into a new string, or shift bytes within the same one.
 */
#include "clock/LineBreaks.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Calls found(position) for each mark and returns their number.
template <typename Found>
std::size_t ScanMarks(const char* text, std::size_t length, LeadByteTest isLeadByte,
                      Found&& found) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < length) {
        if (text[i] == '\\' && i + 1 < length && text[i + 1] == 'n') {
            found(i);
            ++count;
            i += 2;
        } else if (i + 1 < length && isLeadByte(static_cast<unsigned char>(text[i]))) {
            // Steps over both bytes, so a second byte equal to a backslash is never tested as the
            // start of a mark. A lead byte at the very end is passed as a single byte.
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

} // namespace

bool IsAnsiLeadByte(unsigned char byte) {
#ifdef _WIN32
    return IsDBCSLeadByte(byte) != FALSE;
#else
    (void)byte;
    return false;
#endif
}

bool ContainsLineBreak(const char* text, std::size_t length, LeadByteTest isLeadByte) {
    return ScanMarks(text, length, isLeadByte, [](std::size_t) {}) != 0;
}

std::string ReplaceLineBreaks(const std::string& text, LeadByteTest isLeadByte) {
    const std::size_t marks = ScanMarks(text.data(), text.size(), isLeadByte, [](std::size_t) {});
    if (marks == 0) {
        return text;
    }
    // Sized once, so a result that fits the string's inline buffer allocates nothing.
    std::string result(text.size() - marks, '\0');
    // For 'a', mark, 'b' (4 bytes, result 3): the report at 1 copies 'a', puts the feed at 1 and
    // moves from to 3; the copy after the scan puts 'b' at 2.
    std::size_t from = 0;
    std::size_t to = 0;
    ScanMarks(text.data(), text.size(), isLeadByte, [&](std::size_t at) {
        text.copy(&result[to], at - from, from);
        to += at - from;
        result[to++] = '\n';
        from = at + 2;
    });
    text.copy(&result[to], text.size() - from, from);
    return result;
}

void ReplaceLineBreaksInPlace(std::string& text, LeadByteTest isLeadByte) {
    // Each mark is found before anything is written over it: writing lags reading.
    std::size_t from = 0;
    std::size_t to = 0;
    char* data = &text[0];
    ScanMarks(data, text.size(), isLeadByte, [&](std::size_t at) {
        // Source and target can overlap, since to trails from by just one byte per mark passed.
        std::memmove(data + to, data + from, at - from);
        to += at - from;
        data[to++] = '\n';
        from = at + 2;
    });
    // A mark sets from to at least 2, so 0 means none was found.
    if (from == 0) {
        return;
    }
    std::memmove(data + to, data + from, text.size() - from);
    text.resize(to + text.size() - from);
}
