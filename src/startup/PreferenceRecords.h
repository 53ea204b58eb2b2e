#pragma once
#include <string>

namespace fh {

// First-run values of designer-chosen keys, written once by GameEconomy.
struct PreferenceInt {
    std::string Name;
    int Value = 0;
};

struct PreferenceFloat {
    std::string Name;
    float Value = 0;
};

struct PreferenceString {
    std::string Name;
    std::string Value;
};

}  // namespace fh
