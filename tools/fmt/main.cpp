// tickvane-fmt FORMAT [DATE]: prints the clock text the band shows for FORMAT at DATE
// (YYYY-MM-DDTHH:MM:SS local time, "invalid" or "null"), or at the current time.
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

constexpr int EXIT_USAGE = 2;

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
        return false;
    }
    value = FromCalendarTime(c);
    return value.status == TimeStatus::Valid;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: tickvane-fmt FORMAT [YYYY-MM-DDTHH:MM:SS | invalid | null]\n", stderr);
        return EXIT_USAGE;
    }
    // Reading the current time also loads the time-zone state that %z and %Z show, as the
    // band's tick does; a given DATE replaces the value but keeps the zone.
    DateTime value = GetCurrentDateTime();
    if (argc == 3) {
        if (!ParseDate(argv[2], value)) {
            std::fprintf(stderr, "tickvane-fmt: not a date: %s\n", argv[2]);
            return EXIT_USAGE;
        }
    }
    const std::string format = argv[1];
    std::string text = FormatClockText(value, format);
    if (IsMultiLineFormat(format)) {
        text = ExpandLineBreaks(text);
    }
    text += '\n';
#ifdef _WIN32
    // The text's bytes as they are: no CR before the line feeds.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
