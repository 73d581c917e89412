// Number parsing and formatting through <charconv>, so the C locale never matters.
#include "storage/NumberText.h"

#include <charconv>
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace kite::numbertext {

namespace {

std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

template <class T> std::optional<T> parseWhole(std::string_view text) {
    text = withoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

template <class T> std::string formatShortest(T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

#ifdef __EMSCRIPTEN__
// Emscripten's C++ library has <charconv> for integers only; reals go through the C
// library there, whose locale is always "C", held to the same strict rules.
template <class T> std::optional<T> parseReal(std::string_view text) {
    text = withoutPlus(text);
    std::string copy(text);
    if (copy.empty() || copy.find_first_of(" \t\r\nxX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    T narrowed = static_cast<T>(value);
    if (errno == ERANGE || end != copy.c_str() + copy.size() || (std::isinf(narrowed) && !std::isinf(value)))
        return std::nullopt;
    return narrowed;
}
template <> std::optional<double> parseWhole<double>(std::string_view text) {
    return parseReal<double>(text);
}
template <> std::optional<float> parseWhole<float>(std::string_view text) {
    return parseReal<float>(text);
}

// The fewest significant digits that read back to the same value, then, as <charconv> does,
// the shorter of the plain and the scientific form of them (the plain one on a tie).
template <class T> std::string formatReal(T value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    char scientific[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(scientific, nullptr)) == value)
            break;
    }
    std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, static_cast<double>(value));
    int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char plain[400];
    std::snprintf(plain, sizeof(plain), "%.*f", std::max(0, digits - 1 - exponent),
                  static_cast<double>(value));
    return std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
}
template <> std::string formatShortest<double>(double value) {
    return formatReal(value);
}
template <> std::string formatShortest<float>(float value) {
    return formatReal(value);
}
#endif

} // namespace

std::optional<long long> parseLongLong(std::string_view text) {
    return parseWhole<long long>(text);
}
std::optional<int> parseInt(std::string_view text) {
    return parseWhole<int>(text);
}
std::optional<double> parseDouble(std::string_view text) {
    return parseWhole<double>(text);
}
std::optional<float> parseFloat(std::string_view text) {
    return parseWhole<float>(text);
}

std::string formatDouble(double value) {
    return formatShortest(value);
}
std::string formatFloat(float value) {
    return formatShortest(value);
}

std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

} // namespace kite::numbertext
