// The options dialog's help box against the formatter: every example, range and rule it
// states is read from the help text itself and checked against what the clock shows.
#include "clock/CivilDays.h"
#include "clock/ClockText.h"
#include "dialogs/FieldHelpText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

DateTime At(int year, int month, int day, int hour, int minute, int second) {
    CalendarTime c;
    c.year = static_cast<std::uint16_t>(year);
    c.month = static_cast<std::uint16_t>(month);
    c.day = static_cast<std::uint16_t>(day);
    c.hour = static_cast<std::uint16_t>(hour);
    c.minute = static_cast<std::uint16_t>(minute);
    c.second = static_cast<std::uint16_t>(second);
    const DateTime v = FromCalendarTime(c);
    EXPECT_EQ(v.status, TimeStatus::Valid);
    return v;
}

// The help text's examples are all written for Tuesday 14 March 1995, 12:41:29.
const DateTime EXAMPLE_DATE = At(1995, 3, 14, 12, 41, 29);

// A code line or a note paragraph: the codes it is about and its text, lines joined by a space.
struct Entry {
    std::vector<std::string> codes;
    std::string text;
};

std::vector<std::string> Lines() {
    const std::string text = FIELD_HELP_TEXT;
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

std::vector<std::string> SplitCodes(const std::string& column) {
    std::vector<std::string> codes;
    for (std::size_t start = 0;;) {
        const std::size_t end = column.find(", ", start);
        codes.push_back(column.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return codes;
        }
        start = end + 2;
    }
}

// The code list: "codes<TAB>description", a continuation line starting with a tab.
std::vector<Entry> CodeLines() {
    std::vector<Entry> entries;
    for (const std::string& line : Lines()) {
        if (line.empty()) {
            break;
        }
        const std::size_t tab = line.find('\t');
        if (tab == 0 && !entries.empty()) {
            entries.back().text += " " + line.substr(1);
        } else if (tab != std::string::npos) {
            entries.push_back({SplitCodes(line.substr(0, tab)), line.substr(tab + 1)});
        } else {
            ADD_FAILURE() << "code line without a tab: " << line;
        }
    }
    return entries;
}

// The notes after the list: paragraphs, each about the codes it starts with ("%#c ...").
std::vector<Entry> Notes() {
    const std::vector<std::string> lines = Lines();
    std::vector<Entry> entries;
    auto first = std::find(lines.begin(), lines.end(), std::string());
    for (auto it = first; it != lines.end(); ++it) {
        if (it->empty()) {
            entries.emplace_back();
            continue;
        }
        std::string& text = entries.back().text;
        text += (text.empty() ? "" : " ") + *it;
    }
    for (Entry& entry : entries) {
        std::size_t p = 0;
        while (p < entry.text.size() && entry.text[p] == '%') {
            std::size_t end = entry.text.find_first_of(", ", p + 2);
            entry.codes.push_back(entry.text.substr(p, end - p));
            p = end == std::string::npos ? end : entry.text.find_first_not_of(", ", end);
        }
        entry.text = p == std::string::npos ? "" : entry.text.substr(p);
    }
    return entries;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) {
        ++count;
    }
    return count;
}

// The text after "for example", without its quotes, or the rest of the entry; false if none.
bool Example(const std::string& text, std::string& example) {
    const std::string marker = "for example";
    std::size_t p = Lower(text).find(marker);
    if (p == std::string::npos) {
        return false;
    }
    p = text.find_first_not_of(": ", p + marker.size());
    if (p != std::string::npos && text[p] == '"') {
        const std::size_t close = text.find('"', p + 1);
        example = text.substr(p + 1, close == std::string::npos ? close : close - p - 1);
    } else {
        example = p == std::string::npos ? "" : text.substr(p);
        if (!example.empty() && example.back() == '.') {
            example.pop_back();
        }
    }
    return true;
}

TEST(FieldHelpText, EveryExampleIsWhatTheClockShows) {
    std::vector<Entry> entries = CodeLines();
    for (Entry& note : Notes()) {
        entries.push_back(note);
    }
    std::size_t examples = 0;
    for (const Entry& entry : entries) {
        std::string example;
        if (!Example(entry.text, example)) {
            continue;
        }
        ++examples;
        EXPECT_FALSE(entry.codes.empty()) << "an example of no code: " << entry.text;
        for (const std::string& code : entry.codes) {
            EXPECT_EQ(FormatClockText(EXAMPLE_DATE, code), example) << code;
        }
    }
    // Every example in the text was found and checked.
    EXPECT_EQ(examples, Count(Lower(FIELD_HELP_TEXT), "for example"));
    EXPECT_GE(examples, 2u);
}

// Dates that reach both ends of every numeric code: every day of 1999, of 2000 (a leap year
// that ends on a Sunday) and of 2012 (one that ends on a Monday), the times running through
// every hour, minute and second.
std::vector<DateTime> SpreadOfDates() {
    std::vector<DateTime> dates;
    int n = 0;
    for (int year : {1999, 2000, 2012}) {
        for (int month = 1; month <= 12; ++month) {
            const int days = static_cast<int>(civil::DaysInMonth(year, month));
            for (int day = 1; day <= days; ++day, ++n) {
                dates.push_back(At(year, month, day, n % 24, n % 60, (n + 30) % 60));
            }
        }
    }
    return dates;
}

// A range such as "(01 - 31)" or "(0 - 6; ...)": the code's smallest and largest text, each
// as wide as the other.
TEST(FieldHelpText, EveryRangeIsWhatTheCodeGives) {
    const std::vector<DateTime> dates = SpreadOfDates();
    std::size_t ranges = 0;
    for (const Entry& entry : CodeLines()) {
        const std::size_t open = entry.text.find('(');
        const std::size_t dash = entry.text.find(" - ", open);
        const std::size_t close = entry.text.find_first_of(";)", dash);
        if (open == std::string::npos || dash == std::string::npos || close == std::string::npos) {
            continue;
        }
        const std::string low = entry.text.substr(open + 1, dash - open - 1);
        const std::string high = entry.text.substr(dash + 3, close - dash - 3);
        ++ranges;
        for (const std::string& code : entry.codes) {
            SCOPED_TRACE(code + " " + low + " - " + high);
            std::string smallest = FormatClockText(dates[0], code);
            std::string largest = smallest;
            for (const DateTime& date : dates) {
                const std::string text = FormatClockText(date, code);
                ASSERT_EQ(text.size(), low.size()) << text;
                smallest = std::min(smallest, text);
                largest = std::max(largest, text);
            }
            EXPECT_EQ(smallest, low);
            EXPECT_EQ(largest, high);
        }
    }
    EXPECT_EQ(ranges, Count(FIELD_HELP_TEXT, " - "));
    EXPECT_GE(ranges, 10u);
}

std::string WithoutLeadingZeros(const std::string& text) {
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

// The notes about the '#' flag: ignored for some codes, removing leading zeros for others;
// every note that names codes is one of those or gives an example.
TEST(FieldHelpText, TheFlagDoesWhatTheNotesSay) {
    const std::vector<DateTime> dates = {EXAMPLE_DATE, At(2009, 1, 5, 1, 2, 3),
                                         At(2000, 1, 1, 0, 0, 0), At(2012, 12, 31, 23, 59, 59)};
    std::size_t rules = 0;
    for (const Entry& note : Notes()) {
        if (note.codes.empty()) {
            continue;
        }
        const bool ignored = Lower(note.text).find("flag is ignored") != std::string::npos;
        const bool zeros = Lower(note.text).find("remove leading zeros") != std::string::npos;
        std::string example;
        EXPECT_TRUE(ignored || zeros || Example(note.text, example))
            << "a note this test cannot check: " << note.text;
        rules += ignored || zeros;
        for (const std::string& code : note.codes) {
            ASSERT_EQ(code.compare(0, 2, "%#"), 0) << code;
            const std::string plain = "%" + code.substr(2);
            for (const DateTime& date : dates) {
                const std::string text = FormatClockText(date, plain);
                if (ignored) {
                    EXPECT_EQ(FormatClockText(date, code), text) << code;
                }
                if (zeros) {
                    EXPECT_EQ(FormatClockText(date, code), WithoutLeadingZeros(text)) << code;
                }
            }
        }
    }
    EXPECT_EQ(rules, 2u);
}

} // namespace
