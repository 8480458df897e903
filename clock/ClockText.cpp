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
    return std::strlen(format.c_str());
}

} // namespace

std::string FormatDateTime(const DateTime& value, const std::string& format) {
    if (value.status == TimeStatus::Null) {
        return std::string();
    }
    CalendarTime c;
    if (value.status != TimeStatus::Valid || !ToCalendarTime(value, c)) {
        return INVALID_TEXT;
    }
    const std::tm t = ToTm(c);
    char buffer[TIME_TEXT_BUFFER_SIZE];
    const std::size_t length = FormatTime(t, format.c_str(), FormatLength(format), buffer);
    return std::string(buffer, length);
}

std::string FormatClockText(const DateTime& value, const std::string& format) {
    std::string text = FormatDateTime(value, format);
    if (text.empty()) {
        text = BAD_FORMAT_TEXT;
    }
    return text;
}

FormatFailure ExplainFormatDateTime(const DateTime& value, const std::string& format) {
    FormatFailure failure;
    if (value.status == TimeStatus::Null) {
        failure.fault = FormatFault::NullValue;
        return failure;
    }
    CalendarTime c;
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
