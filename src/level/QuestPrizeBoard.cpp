#include "level/QuestPrizeBoard.h"

#include <cstddef>

#include "level/DesignerArrays.h"
#include "level/QuestManager.h"
#include "platform/core/Log.h"
#include "startup/StoredKeys.h"

namespace fh {

void QuestPrizeBoard::OnEnable() {
    // A job chosen on the jobs board keeps its prize until another is chosen.
    if (keys::CurrentJob.Get() != 0) return;
    QuestManager* quests = QuestManager::Instance();
    if (!quests) {
        Debug::LogError(HierarchyPath() + ": no quest manager; no prize is booked");
        return;
    }
    int quest = quests->CurrentQuest;
    if (quest < 0 || static_cast<std::size_t>(quest) >= Prizes.size()) {
        ReportMissingEntry(*this, "QuestPrizeBoard.Prizes", quest, Prizes.size());
        return;
    }
    keys::JobPrizeMoney.Set(Prizes[static_cast<std::size_t>(quest)]);
}

}  // namespace fh
