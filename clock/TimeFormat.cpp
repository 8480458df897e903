/*
 * Turns a std::tm and a format into text in a fixed buffer, and explains a failure separately.
 * FormatTime copies literal bytes and passes each code after '%' to a Conversion, which checks the
 * fields, then writes through a TextWriter; the first false ends the text as empty.
 * ExplainFormatTime walks the format again by the same rules to find the cause, so the two loops
 * have to be changed together. ToTm supplies the record that both read, while the zone name comes
 * from the C runtime's state instead of that record.
 */
#include "clock/TimeFormat.h"

#include "clock/TextWriter.h"

#include <cstring>

namespace {

// The length is written by hand beside the text and is the number of bytes to copy, so the two
// change together.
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

enum class Caller { Format, Explain };

// One conversion of the language. Every field is tested before it is used: a tm out of range
// fails the text rather than reading past a table. One instance per caller, so that each calls
// its own copy once and the compiler can build it into the caller's loop.
template <Caller>
class Conversion {
public:
    explicit Conversion(const std::tm& t) : m_t(t) {}

    // False means a field out of range, no room left, or an unknown code. The && stops at a failed
    // range check, so the table lookup or number behind it is not reached with a bad field. Some
    // output may already be written when a later step fails, so the caller has to discard the
    // text.
    bool Write(TextWriter& out, unsigned char code, bool alternate) {
        switch (code) {
        case 'a':
            return Weekday() && out.Append(SHORT_WEEKDAYS[m_t.tm_wday], 3);
        case 'A':
            return Weekday() && Append(out, LONG_WEEKDAYS[m_t.tm_wday]);
        case 'b':
            return Month() && out.Append(SHORT_MONTHS[m_t.tm_mon], 3);
        case 'B':
            return Month() && Append(out, LONG_MONTHS[m_t.tm_mon]);
        case 'c':
        case 'x':
        case 'X': {
            // One call each of Date and Time for the three: they are then built in here.
            const bool date = code != 'X';
            // 'c' sets both flags and joins the parts with a space; 'x' gives the date alone, 'X'
            // the time alone.
            const bool time = code != 'x';
            return (!date || Date(out, alternate)) && (!(date && time) || out.Put(' ')) &&
                   (!time || Time(out));
        }
        case 'd':
            return Day() && out.AppendNumber(m_t.tm_mday, 2, alternate);
        case 'H':
            return Hour() && out.AppendNumber(m_t.tm_hour, 2, alternate);
        case 'I':
            // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
            return Hour() && out.AppendNumber(m_t.tm_hour % 12 == 0 ? 12 : m_t.tm_hour % 12, 2,
                                                alternate);
        case 'j':
            return YearDay() && out.AppendNumber(m_t.tm_yday + 1, 3, alternate);
        case 'm':
            return Month() && out.AppendNumber(m_t.tm_mon + 1, 2, alternate);
        case 'M':
            return Minute() && out.AppendNumber(m_t.tm_min, 2, alternate);
        case 'p':
            return Hour() && out.Append(m_t.tm_hour < 12 ? "AM" : "PM", 2);
        case 'S':
            return Second() && out.AppendNumber(m_t.tm_sec, 2, alternate);
        case 'U':
            // Weeks begin on Sunday, and the days before the first one are week 0. Sunday 4
            // January 2009 has tm_yday 3 and tm_wday 0: (3 + 7 - 0) / 7 = 1; the day before gives
            // (2 + 7 - 6) / 7 = 0.
            return Weekday() && YearDay() &&
                   out.AppendNumber((m_t.tm_yday + 7 - m_t.tm_wday) / 7, 2, alternate);
        case 'w':
            return Weekday() && out.AppendNumber(m_t.tm_wday, 1, false);
        case 'W':
            // (tm_wday + 6) % 7 renumbers the days from Monday as 0, so Sunday becomes 6. That
            // same 4 January gives (3 + 7 - 6) / 7 = 0, and Monday the 5th gives (4 + 7 - 0) / 7 =
            // 1.
            return Weekday() && YearDay() &&
                   out.AppendNumber((m_t.tm_yday + 7 - (m_t.tm_wday + 6) % 7) / 7, 2,
                                      alternate);
        case 'y':
            return Century() && out.AppendNumber(m_t.tm_year % 100, 2, alternate);
        case 'Y':
            return FullYear() && out.AppendNumber(m_t.tm_year + 1900, 4, alternate);
        case 'z':
        case 'Z':
            return out.Append(StandardZoneName());
        case '%':
            return out.Put('%');
        case 0x04:
        case '\r':
            // Accepted codes that write nothing, so a format of these alone succeeds with length
            // 0.
            return true;
        default:
            m_unknownCode = true;
            return false;
        }
    }

    // After a failed Write: whether the code was outside the language.
    bool UnknownCode() const { return m_unknownCode; }

private:
    static bool Append(TextWriter& out, const Name& name) {
        return out.Append(name.text, name.length);
    }

    bool Weekday() const { return InRange(m_t.tm_wday, 0, 6); }
    bool Month() const { return InRange(m_t.tm_mon, 0, 11); }
    bool Day() const { return InRange(m_t.tm_mday, 1, 31); }
    bool Hour() const { return InRange(m_t.tm_hour, 0, 23); }
    bool Minute() const { return InRange(m_t.tm_min, 0, 59); }
    bool Second() const { return InRange(m_t.tm_sec, 0, 59); }
    // 365 is the last day of a leap year, counted from 0.
    bool YearDay() const { return InRange(m_t.tm_yday, 0, 365); }
    // Before 1900 tm_year is negative and tm_year % 100 can be too, which is no two-digit year.
    bool Century() const { return m_t.tm_year >= 0; }
    // Years 0 to 9999 once 1900 is added, which fit the four digits.
    bool FullYear() const { return InRange(m_t.tm_year, -1900, 8099); }

    // "MM/dd/yy", or "dddd, MMMM dd, yyyy"; the numbers keep their zeros in either picture.
    bool Date(TextWriter& out, bool alternate) {
        // Both pictures need these three, so the long one is refused before 1900 too, although it
        // shows the full year.
        if (!Month() || !Day() || !Century()) {
            return false;
        }
        if (!alternate) {
            return out.AppendNumber(m_t.tm_mon + 1, 2, false) && out.Put('/') &&
                   out.AppendNumber(m_t.tm_mday, 2, false) && out.Put('/') &&
                   out.AppendNumber(m_t.tm_year % 100, 2, false);
        }
        return Weekday() && FullYear() && Append(out, LONG_WEEKDAYS[m_t.tm_wday]) &&
               out.Append(", ", 2) && Append(out, LONG_MONTHS[m_t.tm_mon]) &&
               out.Put(' ') && out.AppendNumber(m_t.tm_mday, 2, false) &&
               out.Append(", ", 2) && out.AppendNumber(m_t.tm_year + 1900, 4, false);
    }

    // "HH:mm:ss"
    bool Time(TextWriter& out) {
        return Hour() && Minute() && Second() && out.AppendNumber(m_t.tm_hour, 2, false) &&
               out.Put(':') && out.AppendNumber(m_t.tm_min, 2, false) &&
               out.Put(':') && out.AppendNumber(m_t.tm_sec, 2, false);
    }

    // A copy, and the writer passed in rather than kept: the char stores cannot alias the
    // fields, and the writer's state can stay in registers.
    const std::tm m_t;
    bool m_unknownCode = false;
};

} // namespace

const char* StandardZoneName() {
#ifdef _WIN32
    const char* name = _tzname[0];
#else
    const char* name = tzname[0];
#endif
    // ExplainFormatTime passes the result to strlen, which needs a string, not null.
    return name != nullptr ? name : "";
}

std::size_t FormatTime(const std::tm& t, const char* format, std::size_t formatLength,
                       char (&buffer)[TIME_TEXT_BUFFER_SIZE]) {
    TextWriter out(buffer, TIME_TEXT_BUFFER_SIZE);
    Conversion<Caller::Format> conversion(t);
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
        // One '#' is taken as the flag; a second one reaches Write as the code and fails there.
        if (p != end && *p == '#') {
            alternate = true;
            ++p;
        }
        if (p == end || !conversion.Write(out, static_cast<unsigned char>(*p), alternate)) {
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
        // The longest text written here is that of %#c, at most 38 bytes ("Wednesday, September
        // 30, 2009 23:59:59"), so a false from Write is not for lack of room.
        char piece[TIME_TEXT_BUFFER_SIZE];
        TextWriter out(piece, TIME_TEXT_BUFFER_SIZE);
        Conversion<Caller::Explain> conversion(t);
        if (!conversion.Write(out, code, alternate)) {
            failure.fault =
                conversion.UnknownCode() ? FormatFault::UnknownCode : FormatFault::FieldOutOfRange;
            return failure;
        }
        length += out.Size();
    }
    // The values left by the last conversion that worked are cleared, as no single one is at fault
    // from here on.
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

// Month and day of the year count from 1 in CalendarTime and from 0 in std::tm: 3 March 2009
// becomes tm_mon 2, tm_mday 3, tm_year 109, tm_yday 61.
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
