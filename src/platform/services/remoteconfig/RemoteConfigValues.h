#pragma once
#include <functional>
#include <map>
#include <string>

namespace fh {

// Parameter name to value, as the configuration document maps them.
using RemoteConfigValues = std::map<std::string, std::string, std::less<>>;

}  // namespace fh
