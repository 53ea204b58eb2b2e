#include "level/ReturnAfterWorkShop.h"

#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "platform/core/GameObject.h"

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
    // The work shop aimed the route back at the spent pick-up: the way home is
    // the return point's.
    GameManager* game = GameManager::Instance();
    if (game && game->MapTarget) game->MapTarget->set_endTransform(quests->DropOffPoint.get());
}

}  // namespace fh
