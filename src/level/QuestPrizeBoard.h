#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// The prizes of a level played without the jobs board (started from the
// level-start panel): when the completion panel it sits on opens, the completed
// quest's own prize is booked as the job's prize ("JobPrizeMoney"), which the
// result count-up shows and the continue control pays, as the jobs board would
// have booked it when the job was chosen.
class QuestPrizeBoard : public Behaviour {
public:
    std::vector<int> Prizes;  // coins, by quest number

    void OnEnable() override;
};

}  // namespace fh
