#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// The prizes of quests played before any job is chosen on the jobs board: when
// the completion panel it sits on opens, the completed quest's own prize is
// booked as the job's prize ("JobPrizeMoney"), which the result count-up shows
// and the continue control pays, as the jobs board would have booked it when a
// job was chosen. Once a job has been chosen ("CurrentJob" set) its prize stays
// booked, for every quest, until the board books another.
class QuestPrizeBoard : public Behaviour {
public:
    std::vector<int> Prizes;  // coins, by quest number

    void OnEnable() override;
};

}  // namespace fh
