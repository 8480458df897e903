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

// The standard-time zone name that %z and %Z show, as the C runtime's zone state holds it.
const char* StandardZoneName();
