#include "clock/TimeFormat.h"

#include "clock/TextWriter.h"

#include <cstring>

namespace {

struct Name {
    const char* text;
    unsigned length;
};

// The abbreviations are all three letters long.
constexpr const char* SHORT_WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr Name LONG_WEEKDAYS[] = {{"Sunday", 6},   {"Monday", 6}, {"Tuesday", 7},
                                  {"Wednesday", 9}, {"Thursday", 8}, {"Friday", 6},
                                  {"Saturday", 8}};
constexpr const char* SHORT_MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr Name LONG_MONTHS[] = {{"January", 7},   {"February", 8}, {"March", 5},
                                {"April", 5},     {"May", 3},      {"June", 4},
                                {"July", 4},      {"August", 6},   {"September", 9},
                                {"October", 7},   {"November", 8}, {"December", 8}};

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// One conversion of the language. Every field is tested before it is used: a tm out of range
// fails the text rather than reading past a table.
class Conversion {
public:
    Conversion(const std::tm& t, TextWriter& out) : m_t(t), m_out(out) {}

    bool Write(unsigned char code, bool alternate) {
        switch (code) {
        case 'a':
            return Weekday() && m_out.Append(SHORT_WEEKDAYS[m_t.tm_wday], 3);
        case 'A':
            return Weekday() && Append(LONG_WEEKDAYS[m_t.tm_wday]);
        case 'b':
            return Month() && m_out.Append(SHORT_MONTHS[m_t.tm_mon], 3);
        case 'B':
            return Month() && Append(LONG_MONTHS[m_t.tm_mon]);
        case 'c':
            return Date(alternate) && m_out.Put(' ') && Time();
        case 'd':
            return Day() && m_out.AppendNumber(m_t.tm_mday, 2, alternate);
        case 'H':
            return Hour() && m_out.AppendNumber(m_t.tm_hour, 2, alternate);
        case 'I':
            return Hour() && m_out.AppendNumber(m_t.tm_hour % 12 == 0 ? 12 : m_t.tm_hour % 12, 2,
                                                alternate);
        case 'j':
            return YearDay() && m_out.AppendNumber(m_t.tm_yday + 1, 3, alternate);
        case 'm':
            return Month() && m_out.AppendNumber(m_t.tm_mon + 1, 2, alternate);
        case 'M':
            return Minute() && m_out.AppendNumber(m_t.tm_min, 2, alternate);
        case 'p':
            return Hour() && m_out.Append(m_t.tm_hour < 12 ? "AM" : "PM", 2);
        case 'S':
            return Second() && m_out.AppendNumber(m_t.tm_sec, 2, alternate);
        case 'U':
            return Weekday() && YearDay() &&
                   m_out.AppendNumber((m_t.tm_yday + 7 - m_t.tm_wday) / 7, 2, alternate);
        case 'w':
            return Weekday() && m_out.AppendNumber(m_t.tm_wday, 1, false);
        case 'W':
            return Weekday() && YearDay() &&
                   m_out.AppendNumber((m_t.tm_yday + 7 - (m_t.tm_wday + 6) % 7) / 7, 2,
                                      alternate);
        case 'x':
            return Date(alternate);
        case 'X':
            return Time();
        case 'y':
            return Century() && m_out.AppendNumber(m_t.tm_year % 100, 2, alternate);
        case 'Y':
            return FullYear() && m_out.AppendNumber(m_t.tm_year + 1900, 4, alternate);
        case 'z':
        case 'Z':
            return m_out.Append(StandardZoneName());
        case '%':
            return m_out.Put('%');
        case 0x04:
        case '\r':
            return true;
        default:
            m_unknownCode = true;
            return false;
        }
    }

    // After a failed Write: whether the code was outside the language.
    bool UnknownCode() const { return m_unknownCode; }

private:
    bool Append(const Name& name) { return m_out.Append(name.text, name.length); }

    bool Weekday() const { return InRange(m_t.tm_wday, 0, 6); }
    bool Month() const { return InRange(m_t.tm_mon, 0, 11); }
    bool Day() const { return InRange(m_t.tm_mday, 1, 31); }
    bool Hour() const { return InRange(m_t.tm_hour, 0, 23); }
    bool Minute() const { return InRange(m_t.tm_min, 0, 59); }
    bool Second() const { return InRange(m_t.tm_sec, 0, 59); }
    bool YearDay() const { return InRange(m_t.tm_yday, 0, 365); }
    bool Century() const { return m_t.tm_year >= 0; }
    bool FullYear() const { return InRange(m_t.tm_year, -1900, 8099); }

    // "MM/dd/yy", or "dddd, MMMM dd, yyyy"; the numbers keep their zeros in either picture.
    bool Date(bool alternate) {
        if (!Month() || !Day() || !Century()) {
            return false;
        }
        if (!alternate) {
            return m_out.AppendNumber(m_t.tm_mon + 1, 2, false) && m_out.Put('/') &&
                   m_out.AppendNumber(m_t.tm_mday, 2, false) && m_out.Put('/') &&
                   m_out.AppendNumber(m_t.tm_year % 100, 2, false);
        }
        return Weekday() && FullYear() && Append(LONG_WEEKDAYS[m_t.tm_wday]) &&
               m_out.Append(", ", 2) && Append(LONG_MONTHS[m_t.tm_mon]) &&
               m_out.Put(' ') && m_out.AppendNumber(m_t.tm_mday, 2, false) &&
               m_out.Append(", ", 2) && m_out.AppendNumber(m_t.tm_year + 1900, 4, false);
    }

    // "HH:mm:ss"
    bool Time() {
        return Hour() && Minute() && Second() && m_out.AppendNumber(m_t.tm_hour, 2, false) &&
               m_out.Put(':') && m_out.AppendNumber(m_t.tm_min, 2, false) &&
               m_out.Put(':') && m_out.AppendNumber(m_t.tm_sec, 2, false);
    }

    const std::tm m_t; // a copy: the writer's char stores cannot alias it
    TextWriter& m_out;
    bool m_unknownCode = false;
};

} // namespace

const char* StandardZoneName() {
#ifdef _WIN32
    const char* name = _tzname[0];
#else
    const char* name = tzname[0];
#endif
    return name != nullptr ? name : "";
}

std::size_t FormatTime(const std::tm& t, const char* format, std::size_t formatLength,
                       char (&buffer)[TIME_TEXT_BUFFER_SIZE]) {
    TextWriter out(buffer, TIME_TEXT_BUFFER_SIZE);
    Conversion conversion(t, out);
    const char* p = format;
    const char* const end = format + formatLength;
    while (p != end) {
        const char c = *p++;
        if (c != '%') {
            if (!out.Put(c)) {
                return out.Fail();
            }
            continue;
        }
        bool alternate = false;
        if (p != end && *p == '#') {
            alternate = true;
            ++p;
        }
        if (p == end || !conversion.Write(static_cast<unsigned char>(*p), alternate)) {
            return out.Fail();
        }
        ++p;
    }
    return out.Finish();
}

FormatFailure ExplainFormatTime(const std::tm& t, const char* format, std::size_t formatLength) {
    FormatFailure failure;
    if (formatLength == 0) {
        failure.fault = FormatFault::EmptyFormat;
        return failure;
    }
    // Each conversion is measured on its own, so the length is exact however far past the
    // limit the text would run.
    std::size_t length = 0;
    const char* p = format;
    const char* const end = format + formatLength;
    while (p != end) {
        const char* const start = p;
        if (*p++ != '%') {
            ++length;
            continue;
        }
        bool alternate = false;
        if (p != end && *p == '#') {
            alternate = true;
            ++p;
        }
        failure.position = static_cast<std::size_t>(start - format);
        if (p == end) {
            failure.fault = FormatFault::MissingCode;
            failure.codeLength = static_cast<std::size_t>(p - start);
            return failure;
        }
        const unsigned char code = static_cast<unsigned char>(*p++);
        failure.codeLength = static_cast<std::size_t>(p - start);
        if (code == 'z' || code == 'Z') {
            // The one conversion whose text may not fit a buffer of its own.
            length += std::strlen(StandardZoneName());
            continue;
        }
        char piece[TIME_TEXT_BUFFER_SIZE];
        TextWriter out(piece, TIME_TEXT_BUFFER_SIZE);
        Conversion conversion(t, out);
        if (!conversion.Write(code, alternate)) {
            failure.fault =
                conversion.UnknownCode() ? FormatFault::UnknownCode : FormatFault::FieldOutOfRange;
            return failure;
        }
        length += out.Size();
    }
    failure.position = 0;
    failure.codeLength = 0;
    if (length > TIME_TEXT_BUFFER_SIZE - 1) {
        failure.fault = FormatFault::TooLong;
        failure.textLength = length;
    } else if (length == 0) {
        failure.fault = FormatFault::EmptyText;
    }
    return failure;
}

std::tm ToTm(const CalendarTime& c) {
    std::tm t{};
    t.tm_sec = c.second;
    t.tm_min = c.minute;
    t.tm_hour = c.hour;
    t.tm_mday = c.day;
    t.tm_mon = c.month - 1;
    t.tm_year = c.year - 1900;
    t.tm_wday = c.dayOfWeek;
    t.tm_yday = c.dayOfYear - 1;
    t.tm_isdst = 0;
    return t;
}
