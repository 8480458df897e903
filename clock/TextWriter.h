#pragma once

#include <cstddef>
#include <cstring>

// The appends are built into the formatter's loop, so that the writer's state stays in
// registers there: left to itself the compiler calls some of them, and every call keeps the
// state in memory.
#if defined(__GNUC__)
#define TEXT_WRITER_INLINE __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define TEXT_WRITER_INLINE __forceinline
#else
#define TEXT_WRITER_INLINE inline
#endif

// Appends into a caller's fixed buffer, keeping one byte for the terminator. An append that
// does not fit writes nothing and reports false; the caller then abandons the text.
class TextWriter {
public:
    TextWriter(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    [[nodiscard]] TEXT_WRITER_INLINE bool Append(const char* text, std::size_t length) {
        if (length > Room()) {
            return false;
        }
        std::memcpy(m_buffer + m_size, text, length);
        m_size += length;
        return true;
    }

    [[nodiscard]] bool Append(const char* text) { return Append(text, std::strlen(text)); }

    [[nodiscard]] TEXT_WRITER_INLINE bool Put(char c) {
        if (Room() == 0) {
            return false;
        }
        m_buffer[m_size++] = c;
        return true;
    }

    // Decimal, zero-padded to width; with minimal, just the digits (zero is "0").
    [[nodiscard]] TEXT_WRITER_INLINE bool AppendNumber(unsigned value, unsigned width,
                                                       bool minimal) {
        if (value < 100 && width <= 2) {
            // Most fields of a clock: one digit pair or one digit, without counting.
            if (value >= 10 || (width == 2 && !minimal)) {
                if (Room() < 2) {
                    return false;
                }
                std::memcpy(m_buffer + m_size, &DIGIT_PAIRS[value * 2], 2);
                m_size += 2;
                return true;
            }
            return Put(static_cast<char>('0' + value));
        }
        const std::size_t length = WriteNumber(m_buffer + m_size, Room(), value, width, minimal);
        m_size += length;
        return length != 0;
    }

    // Writes the terminator after the text, or an empty text after a failure.
    std::size_t Finish() {
        m_buffer[m_size] = '\0';
        return m_size;
    }
    std::size_t Fail() {
        m_size = 0;
        return Finish();
    }

    std::size_t Size() const { return m_size; }

private:
    // AppendNumber's general case, given the place and the room rather than the writer, so
    // that a writer whose calls are built into its caller can stay in registers. Returns the
    // length written, 0 when it does not fit.
    static std::size_t WriteNumber(char* out, std::size_t room, unsigned value, unsigned width,
                                   bool minimal) {
        const unsigned digits = CountDigits(value);
        const unsigned length = minimal || digits >= width ? digits : width;
        if (length > room) {
            return 0;
        }
        WriteDigits(out, value, length);
        return length;
    }

    static unsigned CountDigits(unsigned value) {
        unsigned digits = 1;
        for (; value >= 10000; value /= 10000) {
            digits += 4;
        }
        return digits + (value >= 10) + (value >= 100) + (value >= 1000);
    }

    static constexpr char DIGIT_PAIRS[] = "00010203040506070809"
                                          "10111213141516171819"
                                          "20212223242526272829"
                                          "30313233343536373839"
                                          "40414243444546474849"
                                          "50515253545556575859"
                                          "60616263646566676869"
                                          "70717273747576777879"
                                          "80818283848586878889"
                                          "90919293949596979899";

    // The digits of value, right-aligned in length bytes, zeros in front.
    static void WriteDigits(char* out, unsigned value, unsigned length) {
        char* p = out + length;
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
        while (p != out) {
            *--p = '0';
        }
    }

    std::size_t Room() const { return m_capacity - 1 - m_size; }

    char* m_buffer;
    std::size_t m_capacity; // at least 1
    std::size_t m_size = 0;
};
