#pragma once
#include <string>
#include <vector>

namespace fh {

// One conversation as the designer wrote it: who speaks, and what is said in order.
struct Dialogue {
    std::string name;                    // the speaker's name shown in the box
    std::vector<std::string> sentences;  // shown in this order
};

}  // namespace fh
