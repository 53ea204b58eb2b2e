#include "level/GameStart.h"

#include <string>
#include <utility>

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "level/SoundManagerLink.h"
#include "level/TargetRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace fh {

namespace {
void SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get()) t->set_text(std::move(value));
}
}  // namespace

GameStart* GameStart::ins() { return Registration<GameStart>::Get(); }

void GameStart::Awake() {
    Registration<GameStart>::Register(*this, *this);
    SetText(tesdiscription, "Reach at parking point and pick the Animal");
}

void GameStart::OnEnable() { StartCoroutine(StartSequence()); }

void GameStart::OnDisable() { Place::Show(continuebutton, false); }

Sequence GameStart::StartSequence() {
    co_await Wait(0);
    SetText(isnumber, "1");
    co_await Wait(0);
    SetText(isnumber, "");
    Place::Show(continuebutton, true);
    // Hiding the panel ends this sequence after the current step, which goes on.
    gameObject()->SetActive(false);
    LaunchQuest();
}

void GameStart::LaunchQuest() {
    QuestManager* quests = QuestManager::Instance();
    GameManager* game = GameManager::Instance();
    if (!quests || !game) {
        Debug::LogError("GameStart: the level has no quest manager or game controller; no quest is launched");
        return;
    }
    quests->luncher();
    if (TargetRules::StartsAtDeliveryPoint(quests->CurrentQuest))
        quests->PlaceDeliveryPoint();
    else
        quests->PlacePickUpPoint();
    switch (quests->GetQuestCharacter()) {
        case 2: game->SwitchToHelicopter(); break;
        case 1: game->SwitchToBigTruck(); break;
        case 0: game->SwitchToTruck(); break;
        default: break;
    }
    Sounds::PlayTriggerSound();
    Place::Show(game->AllControls, true);
    Place::Show(game->PlayerHUD, true);
    for (auto* hidden : {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls,
                         &game->TruckDriverPlayer, &game->TruckDriverCamera, &game->TruckDriverPlayerControls,
                         &game->BigTruckDriverPlayer, &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera})
        Place::Show(*hidden, false);
}

}  // namespace fh
