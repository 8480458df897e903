/*
 * Appends an unsigned number as decimal digits to the writer's buffer. The final length is settled
 * first; the digits then go in from the right, in pairs taken from a table.
 */
#include "clock/TextWriter.h"

namespace {

constexpr char DIGIT_PAIRS[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

unsigned CountDigits(unsigned value) {
    unsigned digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

bool TextWriter::AppendNumber(unsigned value, unsigned width, bool minimal) {
    const unsigned digits = CountDigits(value);
    // The width is a minimum: 7 in width 3 takes 3 bytes, or 1 with minimal, and 2024 in width 2
    // still takes 4.
    const unsigned length = minimal || digits >= width ? digits : width;
    // Checked before any byte is written, so a failed append leaves the text and its size
    // unchanged.
    if (length > Room()) {
        return false;
    }
    char* p = m_buffer + m_size + length;
    // 1234 writes "34" and leaves 12, which the branch below writes as the last pair.
    while (value >= 100) {
        const unsigned pair = (value % 100) * 2;
        value /= 100;
        *--p = DIGIT_PAIRS[pair + 1];
        *--p = DIGIT_PAIRS[pair];
    }
    if (value >= 10) {
        *--p = DIGIT_PAIRS[value * 2 + 1];
        *--p = DIGIT_PAIRS[value * 2];
    } else {
        *--p = static_cast<char>('0' + value);
    }
    while (p != m_buffer + m_size) {
        *--p = '0';
    }
    m_size += length;
    return true;
}
