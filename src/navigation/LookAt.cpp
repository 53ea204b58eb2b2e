/*
 * Turns its object to face Helitarget each frame while TargetRules accepts the current quest, and
 * logs a missing link once instead.
 */
#include "navigation/LookAt.h"

#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "level/TargetRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

void LookAt::Update() {
    QuestManager* quests = QuestManager::Instance();
    if (!quests || !TargetRules::HelicopterPointerQuest(quests->CurrentQuest)) return;
    GameManager* game = GameManager::Instance();
    if (!game) return ReportOnce("no game controller; nothing to look at");
    GameObject* heli = game->Helitarget.get();
    if (!heli) return ReportOnce("GameManager.Helitarget is not set in a helicopter quest");
    // Forgets the last problem, so one that comes back later is logged again.
    reported_ = nullptr;
    transform()->LookAt(heli->transform()->position());
}

// Said once while it lasts, not every frame.
void LookAt::ReportOnce(const char* problem) {
    // Compares addresses, not text: each call passes its own literal, whose address stays the same
    // from frame to frame.
    if (reported_ == problem) return;
    reported_ = problem;
    Debug::LogError(HierarchyPath() + ": " + problem);
}

}  // namespace fh
