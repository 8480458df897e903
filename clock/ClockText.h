#pragma once

#include "clock/DateTime.h"
#include "clock/TimeFormat.h"

#include <string>

// The text of a value under a strftime-style format (C locale, '#' drops leading zeros):
// "Invalid DateTime" for an unusable value, empty for Null, a bad format or more than 255 bytes.
std::string FormatDateTime(const DateTime& value, const std::string& format);

// FormatDateTime, never empty: "Bad Format" stands in for an empty result.
std::string FormatClockText(const DateTime& value, const std::string& format);
// The same into text, reusing its storage: nothing is allocated once text has room for 255
// bytes, so a clock that keeps its strings allocates nothing per tick.
void FormatClockText(const DateTime& value, const std::string& format, std::string& text);

// Why FormatDateTime gives an empty text (and FormatClockText "Bad Format") for the same
// arguments; None when it gives a text, "Invalid DateTime" included.
FormatFailure ExplainFormatDateTime(const DateTime& value, const std::string& format);

// True when the format holds the line-break mark, backslash followed by 'n'.
bool IsMultiLineFormat(const std::string& format);

// Every line-break mark, left to right without overlap, becomes one line feed.
std::string ExpandLineBreaks(const std::string& text);

// What a clock shows for the value: FormatClockText, with the line-break marks expanded when
// the format is multi-line.
std::string DisplayedClockText(const DateTime& value, const std::string& format);
// The same into text, reusing its storage as FormatClockText does.
void DisplayedClockText(const DateTime& value, const std::string& format, std::string& text);
