/*
 * Checks the clock text from the format language down to the byte writer, mostly with tables whose
 * rows carry their own source line for the failure message. The first tests format dates through
 * FormatClockText and compare whole texts; the explanation tests then hold ExplainFormatDateTime
 * to the same results. Lower down, FormatTime and TextWriter are called directly with bad fields
 * and guarded buffers, which a DateTime could not bring about. The line-break tests cover the
 * two-character mark, also under a double-byte encoding. The zone tests change TZ for the whole
 * process, so their fixture puts it back.
 */
#include "clock/ClockText.h"
#include "clock/LineBreaks.h"
#include "clock/TextWriter.h"
#include "clock/TimeFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes plain ints so that the tables stay readable. The weekday and the day of the year are not
// set here: a DateTime is built from a day count and a status, so the names and week numbers the
// rows expect follow from the date. A date that is not valid is reported here, with the date in
// the message, instead of showing up later as a puzzling text.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    CalendarTime c;
    c.year = static_cast<std::uint16_t>(year);
    c.month = static_cast<std::uint16_t>(month);
    c.day = static_cast<std::uint16_t>(day);
    c.hour = static_cast<std::uint16_t>(hour);
    c.minute = static_cast<std::uint16_t>(minute);
    c.second = static_cast<std::uint16_t>(second);
    const DateTime v = FromCalendarTime(c);
    EXPECT_EQ(v.status, TimeStatus::Valid) << year << "-" << month << "-" << day;
    return v;
}

// These strings stand above the tables because objects at namespace scope in one source file are
// initialized in the order of their definitions; a table placed earlier would copy strings not yet
// constructed.
const std::string BAD = "Bad Format";
const std::string INVALID = "Invalid DateTime";
// The "\\n" is two characters, a backslash and an 'n'. The formatter copies them as literal text,
// and only the line-break functions turn them into a newline.
const std::string DEFAULT_FORMAT = "%a %#m/%#d\\n%#I:%M %p";

// The line member is filled by __LINE__ and goes to SCOPED_TRACE, so a failure inside the shared
// loop points to its row.
struct FormatRow {
    int line;
    DateTime value;
    std::string format;
    std::string expected;
};

// Rows with a NUL inside pass an explicit length, since a std::string made from a bare literal
// would stop at that NUL. A \x escape also takes in each hex digit that follows it, so the
// character after one has to be something else, like the 'y' after \x04. The week rows sit on
// boundaries: 4 January 2009 is a Sunday, so %U already counts week 1 while %W is still in week 0.
const FormatRow FORMATS[] = {
    {__LINE__, At(2009, 3, 3, 9, 5, 7), DEFAULT_FORMAT, "Tue 3/3\\n9:05 AM"},
    {__LINE__, At(2009, 12, 31, 23, 59, 59), DEFAULT_FORMAT, "Thu 12/31\\n11:59 PM"},
    {__LINE__, At(2009, 1, 1, 0, 30), "%I %p", "12 AM"},
    {__LINE__, At(2009, 1, 1, 12, 30), "%I %p", "12 PM"},
    {__LINE__, At(2009, 1, 1, 13, 30), "%I %#I", "01 1"},
    {__LINE__, At(2009, 1, 1, 11, 59), "%I %p", "11 AM"},
    {__LINE__, At(2009, 1, 5), "%j %#j", "005 5"},
    {__LINE__, At(2008, 12, 31), "%j", "366"},
    {__LINE__, At(2009, 6, 1), "%y %#y %Y %#Y", "09 9 2009 2009"},
    {__LINE__, At(2000, 6, 1), "%y %#y", "00 0"},
    {__LINE__, At(100, 1, 1), "%Y %#Y", "0100 100"},
    {__LINE__, At(9999, 12, 31, 23, 59, 59), "%Y-%m-%d %H:%M:%S", "9999-12-31 23:59:59"},
    {__LINE__, At(2009, 1, 1, 7), "%#M %M %#S %#H %H", "0 00 0 7 07"},
    {__LINE__, At(1995, 3, 14), "%x", "03/14/95"},
    {__LINE__, At(1995, 3, 14), "%#x", "Tuesday, March 14, 1995"},
    {__LINE__, At(2009, 3, 4), "%#x", "Wednesday, March 04, 2009"},
    {__LINE__, At(1995, 3, 14, 12, 41, 29), "%c", "03/14/95 12:41:29"},
    {__LINE__, At(1995, 3, 14, 12, 41, 29), "%#c", "Tuesday, March 14, 1995 12:41:29"},
    {__LINE__, At(1995, 3, 14, 1, 2, 3), "%X|%#X", "01:02:03|01:02:03"},
    {__LINE__, At(1995, 3, 14, 13), "%p|%#p", "PM|PM"},
    {__LINE__, At(1995, 3, 14), "%%|%#%", "%|%"},
    {__LINE__, At(2009, 1, 4), "%U %W %#U %#W %w %#w", "01 00 1 0 0 0"},
    {__LINE__, At(2009, 12, 31), "%U %W", "52 52"},
    {__LINE__, At(2012, 12, 31), "%U %W", "53 53"},
    {__LINE__, At(2009, 9, 6), "%a %A %b %B", "Sun Sunday Sep September"},
    {__LINE__, At(2009, 5, 2), "%a %A %b %B", "Sat Saturday May May"},
    {__LINE__, At(2009, 1, 1), "%d|%#d|%m|%#m", "01|1|01|1"},
    {__LINE__, At(2009, 1, 1), "a\\b\tc\x80\xff", "a\\b\tc\x80\xff"},
    {__LINE__, At(2009, 1, 1), "%H\\%M", "00\\00"},
    {__LINE__, At(2009, 1, 1), "\\\\n", "\\\\n"},
    {__LINE__, At(2009, 1, 1), "x%\x04y%\ry%#\x04", "xyy"},
    {__LINE__, At(2009, 1, 1), std::string("ab\0%Q", 5), "ab"}, // the format ends at its NUL
    // Years before 1900: %y, %x and %c fail, %Y does not.
    {__LINE__, At(1899, 12, 31), "%Y %m", "1899 12"},
    {__LINE__, At(1899, 12, 31), "%y", BAD},
    {__LINE__, At(1899, 12, 31), "%x", BAD},
    {__LINE__, At(1899, 12, 31), "%#x", BAD},
    {__LINE__, At(1899, 12, 31), "%c", BAD},
    {__LINE__, At(1900, 1, 1), "%y %x", "00 01/01/00"},
    // Codes outside the language fail the whole text, even among valid ones.
    {__LINE__, At(2009, 1, 1), "%H %e %M", BAD},
    {__LINE__, At(2009, 1, 1), "%H %2d", BAD},
    {__LINE__, At(2009, 1, 1), "%H %-d", BAD},
    {__LINE__, At(2009, 1, 1), "%.2d", BAD},
    {__LINE__, At(2009, 1, 1), "%##d", BAD},
    {__LINE__, At(2009, 1, 1), "%H:%M %", BAD},
    {__LINE__, At(2009, 1, 1), "%H:%M %#", BAD},
    {__LINE__, At(2009, 1, 1), "%", BAD},
    {__LINE__, At(2009, 1, 1), "%#", BAD},
    {__LINE__, At(2009, 1, 1), std::string("%\0d", 3), BAD},
    {__LINE__, At(2009, 1, 1), "", BAD},
    {__LINE__, At(2009, 1, 1), "%\x04", BAD}, // empty output
};

TEST(ClockText, FormatsTheLanguage) {
    for (const FormatRow& row : FORMATS) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatClockText(row.value, row.format), row.expected);
    }
}

// Most of these are codes that strftime has in C99 or in common extensions, with the E and O
// modifiers and a padding digit added. Handing the format on to the C library would therefore let
// many of them through.
TEST(ClockText, RefusesCodesOutsideTheTable) {
    const char* refused[] = {"e", "D", "T", "F", "R", "h", "n", "t", "C", "u", "V", "G",
                             "k", "l", "P", "E", "O", "Ec", "Oy", "s", "+", " ", "0d"};
    for (const char* code : refused) {
        SCOPED_TRACE(code);
        // The code stands between valid ones here, so the text already begun for %H has to be
        // dropped as well.
        EXPECT_EQ(FormatClockText(At(2009, 1, 1), std::string("%H %") + code + " %M"), BAD);
        EXPECT_EQ(FormatClockText(At(2009, 1, 1), std::string("%#") + code), BAD);
    }
}

// Every byte after '%' and after "%#": the codes of the language give text between the
// brackets, every other byte (NUL, which ends the format, included) gives "Bad Format".
TEST(ClockText, EveryByteAfterThePercentSign) {
    // Repeats by hand the cases of the switch in Conversion::Write; a code added to or removed
    // from one has to change in the other.
    const std::string accepted("aAbBcdHIjmMpSUwWxXyYzZ%\x04\r");
    for (int byte = 0; byte <= 0xFF; ++byte) {
        for (const char* prefix : {"[%", "[%#"}) {
            // The brackets are literal text on both sides of the conversion. Finding both in the
            // result shows that the code used up its own byte and nothing after it. For the byte
            // '#' after "[%" the closing bracket itself becomes the code, and the format is
            // refused.
            std::string format = prefix;
            format += static_cast<char>(byte);
            format += ']';
            SCOPED_TRACE(format);
            const std::string text = FormatClockText(At(1995, 3, 14, 12, 41, 29), format);
            if (byte != 0 && accepted.find(static_cast<char>(byte)) != std::string::npos) {
                // Two is the least possible length: \x04 and \r write nothing and leave "[]". The
                // check is an ASSERT because front and back must not be called on an empty string.
                ASSERT_GE(text.size(), 2u);
                EXPECT_EQ(text.front(), '[');
                EXPECT_EQ(text.back(), ']');
            } else {
                EXPECT_EQ(text, BAD);
            }
        }
    }
}

// The same day count, 39875, gives "2009", "Invalid DateTime" or "Bad Format" by its status alone.
// A status outside the enumeration, here 7, counts as invalid. Not-a-number, the infinities and
// day counts out of range are refused even though their status says Valid.
TEST(ClockText, UnusableValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        int line;
        double days;
        TimeStatus status;
        std::string expected;
    } rows[] = {
        {__LINE__, 39875.0, TimeStatus::Invalid, INVALID},
        {__LINE__, 39875.0, TimeStatus::Null, BAD},
        {__LINE__, 39875.0, static_cast<TimeStatus>(7), INVALID},
        {__LINE__, nan, TimeStatus::Valid, INVALID},
        {__LINE__, inf, TimeStatus::Valid, INVALID},
        {__LINE__, -inf, TimeStatus::Valid, INVALID},
        {__LINE__, 1e308, TimeStatus::Valid, INVALID},
        {__LINE__, -657435.0, TimeStatus::Valid, INVALID},
        {__LINE__, 2958466.0, TimeStatus::Valid, INVALID},
        {__LINE__, 39875.0, TimeStatus::Valid, "2009"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The fields are set directly, so that a status and a day count which do not belong
        // together can be paired.
        DateTime value;
        value.days = row.days;
        value.status = row.status;
        EXPECT_EQ(FormatClockText(value, "%Y"), row.expected);
    }
    DateTime null;
    null.status = TimeStatus::Null;
    // FormatDateTime leaves a Null value empty, where FormatClockText shows "Bad Format" for the
    // same value, as the second row has it.
    EXPECT_EQ(FormatDateTime(null, "%Y"), "");
}

// The 255-byte limit holds for literal text and for numbers alike: a text that does not fit
// is refused whole, never shortened.
TEST(ClockText, ResultLimitOf255Bytes) {
    // The value fixes the length of each conversion: %Y and %#Y give four bytes, %y two, %#y one
    // ("9"), and %#c 32 ("Tuesday, March 03, 2009 09:05:07"). So 253 + 2 = 255 still fits, 252 + 4
    // = 256 does not, and 240 + 32 = 272 is well past the limit. A code that writes nothing is
    // still accepted when the buffer is already full.
    const DateTime v = At(2009, 3, 3, 9, 5, 7);
    struct Row {
        int line;
        std::string format;
        std::string expected;
    } rows[] = {
        {__LINE__, std::string(255, 'x'), std::string(255, 'x')},
        {__LINE__, std::string(256, 'x'), BAD},
        {__LINE__, std::string(253, 'x') + "%Y", BAD},
        {__LINE__, std::string(253, 'x') + "%y", std::string(253, 'x') + "09"},
        {__LINE__, std::string(252, 'x') + "%#Y", BAD},
        {__LINE__, std::string(251, 'x') + "%#Y", std::string(251, 'x') + "2009"},
        {__LINE__, std::string(254, 'x') + "%#y", std::string(254, 'x') + "9"},
        {__LINE__, std::string(255, 'x') + "%#y", BAD},
        {__LINE__, std::string(255, 'x') + "%\x04", std::string(255, 'x')},
        {__LINE__, std::string(240, 'x') + "%#c", BAD},
        {__LINE__, std::string(10240, 'x'), BAD},
        {__LINE__, std::string(10240, '%'), BAD}, // 5120 "%%"
        {__LINE__, std::string(254, '%'), std::string(127, '%')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatClockText(v, row.format), row.expected);
    }
    // 1024 times "Tuesday" would be 7168 bytes, so the limit must also hold for names, over many
    // conversions.
    std::string many;
    for (int i = 0; i < 1024; ++i) {
        many += "%A";
    }
    EXPECT_EQ(FormatClockText(v, many), BAD);
    // The limit counts the text and not the format: 4096 bytes of format that write nothing leave
    // room for "ok".
    std::string quiet;
    for (int i = 0; i < 2048; ++i) {
        quiet += "%\r";
    }
    EXPECT_EQ(FormatClockText(v, quiet + "ok"), "ok");
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Why a text is "Bad Format": the first failing conversion (its offset and bytes), or the
// whole text's length when every conversion works.
TEST(ClockText, ExplainsWhyTheTextIsEmpty) {
    DateTime null;
    null.status = TimeStatus::Null;
    DateTime invalid;
    invalid.status = TimeStatus::Invalid;
    const DateTime v = At(2009, 3, 3, 9, 5, 7);
    const DateTime old = At(1899, 12, 31);
    // Position and codeLength are nonzero only where one conversion is to blame, and textLength
    // only for TooLong. In "%H %Q %e" the first bad code starts at offset 3 and is 2 bytes long,
    // and the later %e goes unmentioned. An invalid value has the fault None even with a bad
    // format, since its text, "Invalid DateTime", is not empty.
    struct Row {
        int line;
        DateTime value;
        std::string format;
        FormatFault fault;
        std::size_t position;
        std::size_t codeLength;
        std::size_t textLength;
    } rows[] = {
        {__LINE__, v, "%H:%M", FormatFault::None, 0, 0, 0},
        {__LINE__, v, "caf\xe9 %H", FormatFault::None, 0, 0, 0},
        {__LINE__, invalid, "%Q", FormatFault::None, 0, 0, 0}, // "Invalid DateTime"
        {__LINE__, null, "%Y", FormatFault::NullValue, 0, 0, 0},
        {__LINE__, v, "", FormatFault::EmptyFormat, 0, 0, 0},
        {__LINE__, v, std::string("\0%Q", 3), FormatFault::EmptyFormat, 0, 0, 0},
        {__LINE__, v, std::string("ab\0%Q", 5), FormatFault::None, 0, 0, 0},
        {__LINE__, v, "%\x04%\r", FormatFault::EmptyText, 0, 0, 0},
        {__LINE__, v, "%H %Q %e", FormatFault::UnknownCode, 3, 2, 0},
        {__LINE__, v, "%#Q", FormatFault::UnknownCode, 0, 3, 0},
        {__LINE__, v, "%##d", FormatFault::UnknownCode, 0, 3, 0},
        {__LINE__, v, "%H%2d", FormatFault::UnknownCode, 2, 2, 0},
        {__LINE__, v, "%H:%M %", FormatFault::MissingCode, 6, 1, 0},
        {__LINE__, v, "%#", FormatFault::MissingCode, 0, 2, 0},
        {__LINE__, v, std::string("%\0d", 3), FormatFault::MissingCode, 0, 1, 0},
        {__LINE__, old, "%Y %y", FormatFault::FieldOutOfRange, 3, 2, 0},
        {__LINE__, old, "%#c", FormatFault::FieldOutOfRange, 0, 3, 0},
        {__LINE__, v, std::string(255, 'x'), FormatFault::None, 0, 0, 0},
        {__LINE__, v, std::string(256, 'x'), FormatFault::TooLong, 0, 0, 256},
        {__LINE__, v, std::string(254, 'x') + "%y", FormatFault::TooLong, 0, 0, 256},
        {__LINE__, v, std::string(253, 'x') + "%Y", FormatFault::TooLong, 0, 0, 257},
        {__LINE__, v, std::string(10240, 'x'), FormatFault::TooLong, 0, 0, 10240},
        {__LINE__, v, Repeat("%A", 1024), FormatFault::TooLong, 0, 0, 7 * 1024},
        {__LINE__, v, Repeat("%#c", 8), FormatFault::TooLong, 0, 0, 8 * 32},
        {__LINE__, v, Repeat("%%", 255), FormatFault::None, 0, 0, 0},
        {__LINE__, v, Repeat("%%", 256), FormatFault::TooLong, 0, 0, 256},
        // A failing code wins over the length: shortening alone would not mend the format.
        {__LINE__, v, std::string(300, 'x') + "%Q", FormatFault::UnknownCode, 300, 2, 0},
        {__LINE__, old, std::string(300, 'x') + "%x", FormatFault::FieldOutOfRange, 300, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // All four members are compared, so a field left over from an earlier conversion in the
        // same format would show up as well.
        const FormatFailure failure = ExplainFormatDateTime(row.value, row.format);
        EXPECT_EQ(failure.fault, row.fault);
        EXPECT_EQ(failure.position, row.position);
        EXPECT_EQ(failure.codeLength, row.codeLength);
        EXPECT_EQ(failure.textLength, row.textLength);
        // An explanation exactly when the formatter gives no text.
        EXPECT_EQ(FormatDateTime(row.value, row.format).empty(), row.fault != FormatFault::None);
    }
}

// The explanation and the formatter agree on every byte after '%' and "%#".
TEST(ClockText, ExplanationAgreesWithTheFormatterForEveryCodeByte) {
    const DateTime v = At(1995, 3, 14, 12, 41, 29);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        for (const char* prefix : {"[%", "[%#"}) {
            std::string format = prefix;
            format += static_cast<char>(byte);
            format += ']';
            SCOPED_TRACE(format);
            const FormatFailure failure = ExplainFormatDateTime(v, format);
            // The formatter's own result decides what to expect, instead of a list of codes. A
            // code added to the language thus needs no change here, while a disagreement between
            // the two functions still fails.
            if (FormatClockText(v, format) != BAD) {
                EXPECT_EQ(failure.fault, FormatFault::None);
            } else if (byte == 0) {
                EXPECT_EQ(failure.fault, FormatFault::MissingCode);
                // The NUL ends the format, so the failing piece runs from '%' to the end: the
                // prefix without its bracket, 1 byte for "%" and 2 for "%#".
                EXPECT_EQ(failure.codeLength, std::strlen(prefix) - 1);
            } else {
                // In "[%#]" the '#' is the flag and ']' the code.
                const bool flagOnly = byte == '#' && std::strcmp(prefix, "[%") == 0;
                EXPECT_EQ(failure.fault, FormatFault::UnknownCode);
                EXPECT_EQ(failure.position, 1u);
                // The prefix length counts the '[', which makes up for the code byte: "%Q" is 2
                // and "%#Q" is 3. With '#' after "[%" the flag adds one more byte, so "%#]" is 3.
                EXPECT_EQ(failure.codeLength, std::strlen(prefix) + (flagOnly ? 1 : 0));
            }
        }
    }
}

// Out-of-range tm fields cannot come from a DateTime, but the formatter must refuse them
// rather than index its tables with them.
TEST(TimeFormat, RefusesFieldsOutOfRange) {
    // Tuesday 3 March 2009 at midnight, with the time fields zeroed by the braces. tm_yday is 61
    // because January and February have 59 days, the 3rd is day 62 of the year, and the field
    // counts from 0.
    std::tm good{};
    good.tm_year = 109;
    good.tm_mon = 2;
    good.tm_mday = 3;
    good.tm_wday = 2;
    good.tm_yday = 61;
    struct Row {
        int line;
        // A pointer to member lets each row name the one field it spoils, so a single loop serves
        // them all.
        int std::tm::*field;
        int value;
        const char* format;
    } rows[] = {
        {__LINE__, &std::tm::tm_wday, 7, "%a"},    {__LINE__, &std::tm::tm_wday, -1, "%A"},
        {__LINE__, &std::tm::tm_mon, 12, "%b"},    {__LINE__, &std::tm::tm_mon, -1, "%B"},
        {__LINE__, &std::tm::tm_mday, 0, "%d"},    {__LINE__, &std::tm::tm_mday, 32, "%x"},
        {__LINE__, &std::tm::tm_hour, 24, "%H"},   {__LINE__, &std::tm::tm_hour, -1, "%I"},
        {__LINE__, &std::tm::tm_hour, 24, "%p"},   {__LINE__, &std::tm::tm_min, 60, "%M"},
        {__LINE__, &std::tm::tm_sec, 60, "%S"},    {__LINE__, &std::tm::tm_sec, 60, "%X"},
        {__LINE__, &std::tm::tm_yday, 366, "%j"},  {__LINE__, &std::tm::tm_yday, -1, "%U"},
        {__LINE__, &std::tm::tm_wday, 9, "%W"},    {__LINE__, &std::tm::tm_year, 8100, "%Y"},
        {__LINE__, &std::tm::tm_year, -1901, "%Y"}, {__LINE__, &std::tm::tm_year, -1, "%y"},
        {__LINE__, &std::tm::tm_wday, 7, "%#c"},   {__LINE__, &std::tm::tm_year, 8100, "%#x"},
    };
    // The buffer is shared by both calls in the loop. It holds the good text when the bad call
    // begins, so an empty string afterwards shows that the failure cleared it.
    char buffer[TIME_TEXT_BUFFER_SIZE];
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The format must work with the unchanged record first; otherwise the refusal below could
        // come from the format and not from the spoiled field.
        ASSERT_NE(FormatTime(good, row.format, std::strlen(row.format), buffer), 0u);
        std::tm bad = good;
        bad.*row.field = row.value;
        EXPECT_EQ(FormatTime(bad, row.format, std::strlen(row.format), buffer), 0u);
        EXPECT_EQ(buffer[0], '\0');
    }
}

// A sentinel after the 256 bytes stays untouched whatever the format asks for.
TEST(TimeFormat, NeverWritesPastItsBuffer) {
    // Wednesday and September are the longest weekday and month names, so %#c writes 38 bytes
    // here, the most that one such conversion can give.
    std::tm t{};
    t.tm_year = 109;
    t.tm_mday = 30;
    t.tm_wday = 3;
    t.tm_mon = 8;
    const std::string formats[] = {std::string(255, 'x'), std::string(256, 'x'),
                                   std::string(254, 'x') + "%Y", std::string(250, 'x') + "%#c",
                                   std::string(300, '%'), std::string(1000, 'y') + "%B"};
    for (const std::string& format : formats) {
        // Every seventh length, and those that give 255, 256 and 257 bytes of literal text.
        std::vector<std::size_t> cuts = {255, 256, 257};
        // Steps of 7 also cut inside conversions. The format ending in "%#c" is 253 bytes long,
        // and the cut at 252 leaves "%#" at its end; in the run of '%' an odd cut leaves a lone
        // one.
        for (std::size_t cut = 0; cut <= format.size(); cut += 7)
            cuts.push_back(cut);
        for (std::size_t cut : cuts) {
            // The three fixed lengths were added without regard to the format, and reading past a
            // shorter one would be a fault of the test.
            if (cut > format.size())
                continue;
            // Both members are char arrays, so the sentinel begins at the byte right after the
            // text. The text is left unset on purpose of the check below: the terminator found
            // there has to come from FormatTime.
            struct {
                char text[TIME_TEXT_BUFFER_SIZE];
                char sentinel[16];
            } guarded;
            std::memset(guarded.sentinel, 0x5A, sizeof guarded.sentinel);
            const std::size_t length = FormatTime(t, format.data(), cut, guarded.text);
            // An ASSERT, since the length is used as an index on the next line and has to lie
            // inside the array first.
            ASSERT_LE(length, 255u);
            EXPECT_EQ(guarded.text[length], '\0');
            for (char c : guarded.sentinel) {
                ASSERT_EQ(c, 0x5A) << format.size() << " cut at " << cut;
            }
        }
    }
}

// Nine bytes leave room for eight of text and the terminator. The writes bring the length to 3 and
// then 7; the two-digit 10 is refused, and the single "0" still fits as the eighth. That last
// write works only if a refused one leaves neither a partial digit nor a moved position behind.
TEST(TextWriter, RefusesWhatDoesNotFitAndKeepsTheTerminator) {
    struct {
        char text[9];
        char sentinel[8];
    } guarded;
    // The text is filled too, so that the terminator compared below must have been written by
    // Finish.
    std::memset(&guarded, 0x5A, sizeof guarded);
    TextWriter out(guarded.text, sizeof guarded.text);
    EXPECT_TRUE(out.AppendNumber(7, 3, false));     // "007"
    // The width is a minimum: a number with more digits is written whole, not cut to two.
    EXPECT_TRUE(out.AppendNumber(1234, 2, false));  // "1234"
    EXPECT_FALSE(out.AppendNumber(10, 1, true));    // one byte of room left
    EXPECT_TRUE(out.AppendNumber(0, 4, true));      // "0"
    EXPECT_FALSE(out.Append("x", 1));
    EXPECT_EQ(out.Finish(), 8u);
    EXPECT_STREQ(guarded.text, "00712340");
    // Fail is called on a finished text and still empties it, which the check of the first byte
    // confirms.
    EXPECT_EQ(out.Fail(), 0u);
    EXPECT_EQ(guarded.text[0], '\0');
    for (char c : guarded.sentinel) {
        EXPECT_EQ(c, 0x5A);
    }
}

// One text with two expectations: whether it holds a mark at all, and what it becomes once the
// marks are replaced. Where multiLine is false the two texts are equal.
struct LineBreakRow {
    int line;
    std::string text;
    bool multiLine;
    std::string expanded;
};

// A mark is a backslash followed by a lowercase 'n'. A doubled backslash is no escape: in the text
// \\n the first backslash stays, and the second forms the mark with the 'n'. A backslash at the
// very end has nothing after it and stays as it is.
const LineBreakRow LINE_BREAKS[] = {
    {__LINE__, DEFAULT_FORMAT, true, "%a %#m/%#d\n%#I:%M %p"},
    {__LINE__, "Tue 3/3\\n9:05 AM", true, "Tue 3/3\n9:05 AM"},
    {__LINE__, "\\\\n", true, "\\\n"},
    {__LINE__, "%H\\%M", false, "%H\\%M"},
    {__LINE__, "\\n\\n\\n", true, "\n\n\n"},
    {__LINE__, "\\nn\\", true, "\nn\\"},
    {__LINE__, "\\", false, "\\"},
    {__LINE__, "n\\", false, "n\\"},
    {__LINE__, "\\N", false, "\\N"},
    {__LINE__, "", false, ""},
    {__LINE__, "a\x81\\n", true, "a\x81\n"}, // single-byte natively and in code page 1252
};

TEST(LineBreaks, MarksAndTheirReplacement) {
    for (const LineBreakRow& row : LINE_BREAKS) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(IsMultiLineFormat(row.text), row.multiLine);
        EXPECT_EQ(ExpandLineBreaks(row.text), row.expanded);
        // The replacement works on a copy, because the row is const and its text is the input of
        // the other two functions.
        std::string inPlace = row.text;
        ReplaceLineBreaksInPlace(inPlace, IsAnsiLeadByte);
        EXPECT_EQ(inPlace, row.expanded);
    }
    // A bad format is still multi-line; its text has no mark to replace.
    EXPECT_TRUE(IsMultiLineFormat("%Q\\n"));
    EXPECT_EQ(ExpandLineBreaks(FormatClockText(At(2009, 1, 1), "%Q\\n")), BAD);
    // The format is a C string; its text after a NUL is never shown.
    EXPECT_FALSE(IsMultiLineFormat(std::string("ab\0\\n", 5)));
}

TEST(DisplayedClockText, FormatsThenExpandsTheMarksOfAMultiLineFormat) {
    const struct {
        int line;
        std::string format;
        std::string shown;
    } rows[] = {
        {__LINE__, DEFAULT_FORMAT, "Tue 3/3\n9:05 AM"},
        {__LINE__, "%H:%M", "09:05"},
        {__LINE__, "%H\\%M", "09\\05"},
        {__LINE__, "%Y\\n%%", "2009\n%"},
        {__LINE__, "%Q\\n", BAD},
        {__LINE__, "", BAD},
    };
    // The overload writes over what the string held, in its own storage.
    std::string kept(300, '#');
    // 300 bytes exceed the 255 that a clock text can have, so no row gives the string a reason to
    // grow. The '#' filling would show in the comparison if a shorter text left some of the old
    // one behind.
    kept.reserve(300);
    // Comparing this address after each call shows whether the string kept its storage; equal
    // contents alone would not.
    const char* const storage = kept.data();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(DisplayedClockText(At(2009, 3, 3, 9, 5, 7), row.format), row.shown);
        DisplayedClockText(At(2009, 3, 3, 9, 5, 7), row.format, kept);
        EXPECT_EQ(kept, row.shown);
        EXPECT_EQ(storage, kept.data()) << "the string's storage was replaced";
    }
    // The fixed messages and a refused format go into the same string, so they must keep its
    // storage as well.
    FormatClockText(DateTime{0.0, TimeStatus::Invalid}, "%H", kept);
    EXPECT_EQ(kept, "Invalid DateTime");
    FormatClockText(At(2009, 3, 3, 9, 5, 7), std::string(256, 'x'), kept);
    EXPECT_EQ(kept, BAD);
    EXPECT_EQ(storage, kept.data());
}

// Shift-JIS style lead bytes: 0x81-0x9F and 0xE0-0xFC.
bool ShiftJisLeadByte(unsigned char byte) {
    // Given to the functions in place of the system's own test, so that the results do not depend
    // on the code page of the machine. In this encoding 0x5C, the backslash, can be the second
    // byte of a character.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The text has to be read from its start, character by character. In 0x95 0x95 0x5C 'n' the second
// 0x95 completes the first character, so the backslash stands alone and begins a mark; looking
// back a single byte would take it for half a character. The lone lead byte at the end has no
// second byte to skip.
TEST(LineBreaks, BackslashAsSecondByteOfADoubleByteCharacter) {
    struct Row {
        int line;
        std::string text;
        bool multiLine;
        std::string expanded;
    } rows[] = {
        {__LINE__, "\x95\\n", false, "\x95\\n"},         // 0x95 0x5C is one character
        {__LINE__, "\x95\\\\n", true, "\x95\\\n"},
        {__LINE__, "\x95\x95\\n", true, "\x95\x95\n"},   // one character, then the mark
        {__LINE__, "a\\n\x95\\n\\n", true, "a\n\x95\\n\n"},
        {__LINE__, "\x95", false, "\x95"},               // a lead byte at the very end
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(ContainsLineBreak(row.text.data(), row.text.size(), ShiftJisLeadByte),
                  row.multiLine);
        EXPECT_EQ(ReplaceLineBreaks(row.text, ShiftJisLeadByte), row.expanded);
    }
}

// %z and %Z show the standard-time name even while daylight-saving time is in force.
class ZoneNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) {
            // Copied into a string at once, because changing TZ may invalidate what getenv
            // returned.
            m_oldTz = tz;
        }
        // Standard time is called EST and daylight time EDT, so the two names can be told apart.
        SetTz("EST5EDT");
    }
    // Puts back the old value, or removes the variable if there was none, and refreshes the zone
    // state only after that; in the other order later tests in this process would still see EST.
    void TearDown() override {
        if (m_hadTz) {
            SetTz(m_oldTz.c_str());
        } else {
#ifdef _WIN32
            _putenv("TZ=");
#else
            unsetenv("TZ");
#endif
        }
        (void)GetCurrentDateTime(); // refreshes the zone state
    }
    static void SetTz(const char* value) {
#ifdef _WIN32
        _putenv_s("TZ", value);
#else
        setenv("TZ", value, 1);
#endif
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(ZoneNameTest, StandardNameAlsoInSummer) {
    (void)GetCurrentDateTime();
    // Kept as a copy, since the pointer refers to state of the C runtime that a later call may
    // rewrite. The call before it is what makes the runtime take up the TZ from SetUp.
    const std::string name = StandardZoneName();
#ifdef _WIN32
    // Wine's runtime keeps only the first two letters of each name ("ES", "ED").
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name[0], 'E');
#else
    EXPECT_EQ(name, "EST");
#endif
    // 1 July lies in daylight-saving time for this zone, and both codes still show the standard
    // name, with or without the flag.
    EXPECT_EQ(FormatClockText(At(2009, 7, 1, 12), "%Z|%#z"), name + "|" + name);
    EXPECT_EQ(FormatClockText(At(2009, 1, 1, 12), "%H %Z"), "12 " + name);
    // The smallest number of names that passes 255 bytes: for "EST" 255 / 3 + 1 = 86, which makes
    // 258 bytes, and for a two-letter name 128, which makes 256.
    const std::size_t times = 255 / name.size() + 1;
    const FormatFailure failure = ExplainFormatDateTime(At(2009, 7, 1), Repeat("%Z", times));
    EXPECT_EQ(failure.fault, FormatFault::TooLong);
    EXPECT_EQ(failure.textLength, times * name.size());
}

} // namespace
