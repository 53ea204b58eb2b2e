#pragma once
#include <array>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace fh {

// The pop-ups' short count: after a first wait, "4", "3", "2" and "1" in turn,
// each followed by its own wait (seconds of scaled time; 0 is one frame).
struct CountWaits {
    double first = 0;
    std::array<double, 4> after{};  // after "4", "3", "2", "1"
};

Sequence CountDown(Ref<Text> number, CountWaits waits);

}  // namespace fh
