#include "level/ReturnAfterWorkShop.h"

#include "level/QuestManager.h"

namespace fh {

namespace {
constexpr int kWorkShopAfterPickUp = 1;
}  // namespace

ReturnAfterWorkShop::ReturnAfterWorkShop() { Operation("ReturnToFarm", [this] { ReturnToFarm(); }); }

// The work shop places the pick-up point right after opening the pop-up: the
// return point comes a frame later, so its instruction is the one left showing.
void ReturnAfterWorkShop::OnEnable() { Invoke("ReturnToFarm", 0.0f); }

void ReturnAfterWorkShop::ReturnToFarm() {
    QuestManager* quests = QuestManager::Instance();
    if (!quests || quests->GetQuestType() != kWorkShopAfterPickUp) return;
    quests->PlaceReturnPoint();
}

}  // namespace fh
