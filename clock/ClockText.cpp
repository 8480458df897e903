/*
 * Turns a DateTime and a format into the text a clock shows. AssignDateTimeText picks between
 * nothing, an error text and formatted output; FormatClockText then fills in an empty result, and
 * DisplayedClockText expands the line-break marks last. The overloads that return a string wrap
 * those that write into the caller's.
 */
#include "clock/ClockText.h"

#include "clock/LineBreaks.h"
#include "clock/TimeFormat.h"

#include <cstring>
#include <ctime>

namespace {

constexpr char INVALID_TEXT[] = "Invalid DateTime";
constexpr char BAD_FORMAT_TEXT[] = "Bad Format";

// The format is read as the C string it is stored as: it ends at its first NUL.
std::size_t FormatLength(const std::string& format) {
    // A format holding "ab", a NUL and "cd" counts as 2 bytes here, where size() would give 5.
    return std::strlen(format.c_str());
}

} // namespace

namespace {

// FormatDateTime's text, into text's own storage.
void AssignDateTimeText(const DateTime& value, const std::string& format, std::string& text) {
    if (value.status == TimeStatus::Null) {
        text.clear();
        return;
    }
    CalendarTime c;
    // Both tests are needed: ToCalendarTime ignores the status, and a Valid status can still come
    // with days out of range.
    if (value.status != TimeStatus::Valid || !ToCalendarTime(value, c)) {
        text.assign(INVALID_TEXT);
        return;
    }
    const std::tm t = ToTm(c);
    char buffer[TIME_TEXT_BUFFER_SIZE];
    const std::size_t length = FormatTime(t, format.c_str(), FormatLength(format), buffer);
    text.assign(buffer, length);
}

} // namespace

std::string FormatDateTime(const DateTime& value, const std::string& format) {
    std::string text;
    AssignDateTimeText(value, format, text);
    return text;
}

std::string FormatClockText(const DateTime& value, const std::string& format) {
    std::string text;
    FormatClockText(value, format, text);
    return text;
}

void FormatClockText(const DateTime& value, const std::string& format, std::string& text) {
    AssignDateTimeText(value, format, text);
    // A Null value also arrives here empty, so it too reads "Bad Format".
    if (text.empty()) {
        text.assign(BAD_FORMAT_TEXT);
    }
}

FormatFailure ExplainFormatDateTime(const DateTime& value, const std::string& format) {
    FormatFailure failure;
    if (value.status == TimeStatus::Null) {
        failure.fault = FormatFault::NullValue;
        return failure;
    }
    CalendarTime c;
    // The same tests as in AssignDateTimeText, to be kept in step: an unusable value yields a
    // text, so there is no failure to explain.
    if (value.status != TimeStatus::Valid || !ToCalendarTime(value, c)) {
        return failure;
    }
    return ExplainFormatTime(ToTm(c), format.c_str(), FormatLength(format));
}

bool IsMultiLineFormat(const std::string& format) {
    return ContainsLineBreak(format.c_str(), FormatLength(format), IsAnsiLeadByte);
}

std::string ExpandLineBreaks(const std::string& text) {
    return ReplaceLineBreaks(text, IsAnsiLeadByte);
}

std::string DisplayedClockText(const DateTime& value, const std::string& format) {
    std::string text;
    DisplayedClockText(value, format, text);
    return text;
}

void DisplayedClockText(const DateTime& value, const std::string& format, std::string& text) {
    FormatClockText(value, format, text);
    // The format decides, not the text; an error text under a multi-line format is scanned but
    // holds no mark.
    if (IsMultiLineFormat(format)) {
        ReplaceLineBreaksInPlace(text, IsAnsiLeadByte);
    }
}
