#pragma once

#include <cstddef>
#include <cstring>

// Appends into a caller's fixed buffer, keeping one byte for the terminator. An append that
// does not fit writes nothing and reports false; the caller then abandons the text.
class TextWriter {
public:
    TextWriter(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    [[nodiscard]] bool Append(const char* text, std::size_t length) {
        if (length > Room()) {
            return false;
        }
        std::memcpy(m_buffer + m_size, text, length);
        m_size += length;
        return true;
    }

    [[nodiscard]] bool Append(const char* text) { return Append(text, std::strlen(text)); }

    // Decimal, zero-padded to width; with minimal, just the digits (zero is "0").
    [[nodiscard]] bool AppendNumber(unsigned value, unsigned width, bool minimal);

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
    std::size_t Room() const { return m_capacity - 1 - m_size; }

    char* m_buffer;
    std::size_t m_capacity; // at least 1
    std::size_t m_size = 0;
};
