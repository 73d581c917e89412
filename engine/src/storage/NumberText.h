// Strict, locale-independent conversions between numbers and text, shared by the
// value conversions, the property-list reader and the key-value store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kite::numbertext {

// The whole text must be the number: no blanks, no trailing characters, in range.
// A leading '+' is accepted for integers and reals.
std::optional<long long> parseLongLong(std::string_view text);
std::optional<int> parseInt(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// The shortest text that parses back to the same number ("0.1", "1e+100", "nan").
std::string formatDouble(double value);
std::string formatFloat(float value);

// The text without leading and trailing blanks (space, tab, CR, LF).
std::string_view trimBlanks(std::string_view text);

} // namespace kite::numbertext
