// The name a damaged store is moved aside to, shared by the store backends.
#pragma once

#include <functional>
#include <string>

namespace kite {

// `<path>.damaged-<YYYYMMDD-HHMMSS>` in local time, with `-2`, `-3` ... added until `isFree`
// accepts the name, so an earlier damaged store is never overwritten.
std::string asideName(const std::string& path, const std::function<bool(const std::string&)>& isFree);

} // namespace kite
