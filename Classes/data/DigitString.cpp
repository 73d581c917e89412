// Reading and writing of digit strings.
#include "data/DigitString.h"

// Turns a digit string into a list of exactly `count` numbers and back, flagging damage instead of
// failing.
DigitStringRead DigitString::parse(const std::string& text, int count, int maxValue) {
    DigitStringRead read;
    read.values.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
    read.damaged = text.size() != read.values.size();
    // With count 3 and maxValue 1, "1x2" gives 1, 0, 0 and is marked damaged.
    for (size_t i = 0; i < read.values.size() && i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') {
            read.damaged = true;
            continue;
        }
        int digit = c - '0';
        if (digit > maxValue) {
            read.damaged = true;
            continue;
        }
        read.values[i] = digit;
    }
    return read;
}

std::string DigitString::format(const std::vector<int>& values) {
    std::string text;
    // Each value must be 0 to 9 to keep one place per element.
    for (int value : values)
        text += std::to_string(value);
    return text;
}
