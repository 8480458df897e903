#pragma once

#include <cstddef>
#include <ctime>

#include "clock/DateTime.h"

// The formatting language of the clock: the C-locale strftime codes with the '#' flag, into one
// buffer of TIME_TEXT_BUFFER_SIZE bytes (at most 255 bytes of text and the terminator).
constexpr std::size_t TIME_TEXT_BUFFER_SIZE = 256;

// The C library's calendar record of a split value; tm_isdst is always 0.
std::tm ToTm(const CalendarTime& c);

// Returns the length of the text written into buffer, always terminated. A code outside the
// language, a field out of range or a text longer than 255 bytes leaves an empty text (0).
std::size_t FormatTime(const std::tm& t, const char* format, std::size_t formatLength,
                       char (&buffer)[TIME_TEXT_BUFFER_SIZE]);

// Why a formatting gives an empty text, for telling the person who wrote the format.
enum class FormatFault {
    None,            // the text is not empty
    NullValue,       // a Null value has no text
    EmptyFormat,     // nothing before the format's first NUL
    EmptyText,       // every conversion gives nothing (%Z with an empty zone name)
    MissingCode,     // '%' or "%#" at the end of the format
    UnknownCode,     // the byte after '%' or "%#" is not a code of the language
    FieldOutOfRange, // the code cannot show this value (%y before 1900)
    TooLong,         // the text would need more than 255 bytes
};

struct FormatFailure {
    FormatFault fault = FormatFault::None;
    std::size_t position = 0;   // offset of the failing conversion's '%' in the format
    std::size_t codeLength = 0; // its bytes from there: "%Q" 2, "%#Q" 3, a final "%" 1
    std::size_t textLength = 0; // TooLong: the length the whole text would have
};

// Why FormatTime gives an empty text for the same arguments; None when it does not. The whole
// format is read: a code that fails wins over the length, and the first such code is named.
FormatFailure ExplainFormatTime(const std::tm& t, const char* format, std::size_t formatLength);

// The standard-time zone name that %z and %Z show, as the C runtime's zone state holds it.
const char* StandardZoneName();
