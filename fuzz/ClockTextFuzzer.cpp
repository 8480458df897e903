// Arbitrary bytes as a value (any bits of days, any status) and a format: the clock text must
// never be empty, never exceed 255 bytes and never take the process down.
#include "clock/ClockText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DateTime value;
    std::int32_t status = 0;
    if (size >= sizeof value.days + sizeof status) {
        std::memcpy(&value.days, data, sizeof value.days);
        std::memcpy(&status, data + sizeof value.days, sizeof status);
        data += sizeof value.days + sizeof status;
        size -= sizeof value.days + sizeof status;
    }
    value.status = static_cast<TimeStatus>(status);
    const std::string format(reinterpret_cast<const char*>(data), size);

    const std::string text = FormatClockText(value, format);
    const bool fixed = text == "Bad Format" || text == "Invalid DateTime";
    Require(!text.empty());
    Require(text.size() <= 255 || fixed);
    Require(text.find('\0') == std::string::npos);
    if (value.status == TimeStatus::Null) {
        Require(text == "Bad Format");
    } else if (value.status != TimeStatus::Valid) {
        Require(text == "Invalid DateTime");
    }
    // Text without conversions is copied as it is, up to the format's NUL.
    const std::size_t length = std::strlen(format.c_str());
    if (value.status == TimeStatus::Valid && !fixed && format.find('%') >= length) {
        Require(text == format.substr(0, length));
    }
    Require(FormatClockText(value, format) == text);

    const bool multiLine = IsMultiLineFormat(format);
    const std::string shown = multiLine ? ExpandLineBreaks(text) : text;
    Require(!shown.empty() && shown.size() <= text.size());

    const std::string expanded = ExpandLineBreaks(format);
    Require(expanded.size() <= format.size());
    Require((expanded.size() < format.size()) ==
            (format.find("\\n") != std::string::npos)); // single-byte code page natively
    Require(multiLine == (format.substr(0, length).find("\\n") != std::string::npos));
    return 0;
}
