// tickvane-fmt FORMAT [DATE]: prints the clock text the band shows for FORMAT at DATE
// (YYYY-MM-DDTHH:MM:SS local time, "invalid" or "null"), or at the current time.
#include "clock/CivilDays.h"
#include "clock/ClockText.h"
#include "clock/DateTime.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int EXIT_BAD_FORMAT = 1;
constexpr int EXIT_USAGE = 2;

constexpr char RANGE[] = "0100-01-01T00:00:00 to 9999-12-31T23:59:59";

constexpr char USAGE[] =
    "usage: tickvane-fmt [--] FORMAT [DATE]\n"
    "       tickvane-fmt --help\n"
    "\n"
    "Prints the text the Tickvane clock shows for FORMAT at DATE, or now.\n"
    "\n"
    "FORMAT  the clock's format: text, and codes such as %H or %#d (docs/formats.md);\n"
    "        backslash and n start a new line. Put -- before a FORMAT that is -h or --help.\n"
    "DATE    a local time YYYY-MM-DDTHH:MM:SS from 0100-01-01T00:00:00 to\n"
    "        9999-12-31T23:59:59; \"invalid\" for a time the clock cannot show (it shows\n"
    "        \"Invalid DateTime\"); \"null\" for a null time (it shows \"Bad Format\").\n"
    "\n"
    "Exit status:\n"
    "  0  the text was printed\n"
    "  1  the clock shows \"Bad Format\": printed, and the reason on standard error\n"
    "     (or standard output could not be written)\n"
    "  2  a usage error, or a DATE outside that range or the calendar (2009-02-30)\n";

constexpr const char* MONTH_NAMES[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};

bool ReadNumber(const char* text, int digits, std::uint16_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = static_cast<std::uint16_t>(value * 10 + (text[i] - '0'));
    }
    return true;
}

bool ParseCalendar(const char* text, CalendarTime& c) {
    // YYYY-MM-DDTHH:MM:SS
    return std::strlen(text) == 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' &&
           text[13] == ':' && text[16] == ':' && ReadNumber(text, 4, c.year) &&
           ReadNumber(text + 5, 2, c.month) && ReadNumber(text + 8, 2, c.day) &&
           ReadNumber(text + 11, 2, c.hour) && ReadNumber(text + 14, 2, c.minute) &&
           ReadNumber(text + 17, 2, c.second);
}

// The first field of a well-formed date that the calendar does not have; empty when none.
std::string ImpossibleField(const CalendarTime& c) {
    const unsigned year = c.year, month = c.month, day = c.day;
    char reason[160] = "";
    if (year < 100) {
        std::snprintf(reason, sizeof reason, "year %u is before 0100; dates run from %s", year,
                      RANGE);
    } else if (month < 1 || month > 12) {
        std::snprintf(reason, sizeof reason, "month %u is not from 01 to 12", month);
    } else if (day < 1 || day > civil::DaysInMonth(c.year, c.month)) {
        std::snprintf(reason, sizeof reason, "day %u is not in %s %u, which has %u days", day,
                      MONTH_NAMES[month - 1], year, civil::DaysInMonth(c.year, c.month));
    } else if (c.hour > 23) {
        std::snprintf(reason, sizeof reason, "hour %u is not from 00 to 23", unsigned{c.hour});
    } else if (c.minute > 59) {
        std::snprintf(reason, sizeof reason, "minute %u is not from 00 to 59", unsigned{c.minute});
    } else if (c.second > 59) {
        std::snprintf(reason, sizeof reason, "second %u is not from 00 to 59", unsigned{c.second});
    }
    return reason;
}

// Reads DATE into value; otherwise says on standard error why not.
bool ParseDate(const char* text, DateTime& value) {
    if (std::strcmp(text, "invalid") == 0) {
        value.status = TimeStatus::Invalid;
        return true;
    }
    if (std::strcmp(text, "null") == 0) {
        value.status = TimeStatus::Null;
        return true;
    }
    CalendarTime c;
    if (!ParseCalendar(text, c)) {
        std::fprintf(stderr,
                     "tickvane-fmt: not a date: %s (a DATE is YYYY-MM-DDTHH:MM:SS from %s, "
                     "invalid or null)\n",
                     text, RANGE);
        return false;
    }
    const std::string field = ImpossibleField(c);
    if (!field.empty()) {
        std::fprintf(stderr, "tickvane-fmt: %s: %s\n", text, field.c_str());
        return false;
    }
    value = FromCalendarTime(c);
    if (value.status != TimeStatus::Valid) {
        std::fprintf(stderr, "tickvane-fmt: %s: not a time the clock can show (dates run from %s)\n",
                     text, RANGE);
        return false;
    }
    return true;
}

// The bytes of a conversion as the user typed them; other bytes than printable ASCII as \xNN.
std::string Quoted(const std::string& format, std::size_t position, std::size_t length) {
    std::string text;
    for (std::size_t i = position; i < position + length; ++i) {
        const auto byte = static_cast<unsigned char>(format[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

// The one-line reason for "Bad Format" on standard error.
void ReportBadFormat(const FormatFailure& failure, const std::string& format) {
    const std::string code = Quoted(format, failure.position, failure.codeLength);
    const unsigned long at = static_cast<unsigned long>(failure.position + 1);
    switch (failure.fault) {
    case FormatFault::NullValue:
        std::fputs("tickvane-fmt: a null date has no text\n", stderr);
        break;
    case FormatFault::EmptyFormat:
        std::fputs("tickvane-fmt: the format is empty\n", stderr);
        break;
    case FormatFault::EmptyText:
        std::fputs("tickvane-fmt: the format gives an empty text\n", stderr);
        break;
    case FormatFault::MissingCode:
        std::fprintf(stderr, "tickvane-fmt: %s at the end of the format has no code after it\n",
                     code.c_str());
        break;
    case FormatFault::UnknownCode:
        std::fprintf(stderr, "tickvane-fmt: %s is not a format code (byte %lu of the format)\n",
                     code.c_str(), at);
        break;
    case FormatFault::FieldOutOfRange:
        std::fprintf(stderr, "tickvane-fmt: %s cannot show this date (byte %lu of the format)\n",
                     code.c_str(), at);
        break;
    case FormatFault::TooLong:
        std::fprintf(stderr, "tickvane-fmt: the text would be %lu bytes; the limit is 255\n",
                     static_cast<unsigned long>(failure.textLength));
        break;
    case FormatFault::None:
        std::fputs("tickvane-fmt: the format gives no text\n", stderr);
        break;
    }
}

bool IsHelp(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc >= 2 && IsHelp(argv[1])) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--") == 0) {
        first = 2;
    }
    const int count = argc - first;
    if (count < 1 || count > 2) {
        std::fputs("tickvane-fmt: expected FORMAT [DATE]; see tickvane-fmt --help\n", stderr);
        return EXIT_USAGE;
    }
    // Reading the current time also loads the time-zone state that %z and %Z show, as the
    // band's tick does; a given DATE replaces the value but keeps the zone.
    DateTime value = GetCurrentDateTime();
    if (count == 2 && !ParseDate(argv[first + 1], value)) {
        return EXIT_USAGE;
    }
    const std::string format = argv[first];
    // Whether the clock shows "Bad Format" is the formatter's own answer: a format may well
    // be the text "Bad Format" itself.
    const bool failed = FormatDateTime(value, format).empty();
    // What the band shows, by the band's own function.
    std::string text = DisplayedClockText(value, format);
    text += '\n';
#ifdef _WIN32
    // The text's bytes as they are: no CR before the line feeds.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool written = std::fflush(stdout) == 0;
    if (failed) {
        ReportBadFormat(ExplainFormatDateTime(value, format), format);
        return EXIT_BAD_FORMAT;
    }
    return written ? 0 : EXIT_BAD_FORMAT;
}
