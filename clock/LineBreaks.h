#pragma once

#include <cstddef>
#include <string>

// The line-break mark of a format, backslash then 'n', found at character boundaries: a
// backslash that is the second byte of a double-byte character starts no mark.
using LeadByteTest = bool (*)(unsigned char);

// The ANSI code page's lead-byte test on Windows; single-byte everywhere else.
bool IsAnsiLeadByte(unsigned char byte);

bool ContainsLineBreak(const char* text, std::size_t length, LeadByteTest isLeadByte);

// Each mark, left to right without overlap, becomes one line feed.
std::string ReplaceLineBreaks(const std::string& text, LeadByteTest isLeadByte);

// The same, in the string's own storage: the text only shrinks, so nothing is allocated.
void ReplaceLineBreaksInPlace(std::string& text, LeadByteTest isLeadByte);
