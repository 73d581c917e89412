// The save file's digit strings: one decimal digit per element, first element first.
#pragma once

#include <string>
#include <vector>

struct DigitStringRead {
    std::vector<int> values; // Always exactly the expected count.
    bool damaged = false;    // Too short, too long, or a place that is not a digit in range.
};

class DigitString {
public:
    // Reads `count` digits. A missing place, a non-digit and a digit above `maxValue` read as 0
    // (the first-start value: a damaged quest state must not read as "claimed", nor an upgrade
    // as bought); nothing past the end of `text` is read and extra characters are ignored.
    static DigitStringRead parse(const std::string& text, int count, int maxValue);
    // The decimal text of each element in order.
    static std::string format(const std::vector<int>& values);
};
