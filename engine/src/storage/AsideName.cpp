// Time-stamped names for damaged stores.
#include "storage/AsideName.h"

#include <ctime>

namespace kite {

// Reads the clock once, so all candidates share one stamp, and appends each number to the base
// name, giving -2 then -3. Loops until isFree accepts.
std::string asideName(const std::string& path, const std::function<bool(const std::string&)>& isFree) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; !isFree(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace kite
