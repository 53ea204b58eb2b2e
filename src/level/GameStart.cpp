/*
 * Runs the level-start panel: enabling it starts a short coroutine that updates the count text,
 * hides the panel and launches the current quest. LaunchQuest then either hands over to a story
 * opening, with the farm owner on foot, or places the first target and puts the player straight
 * into the quest's vehicle. It needs both the quest manager and the game controller to be
 * registered by then.
 */
#include "level/GameStart.h"

#include <string>
#include <utility>

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "level/RouteTarget.h"
#include "common/SoundManager.h"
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
    // Runs in the same step as the hiding above; a co_await between the two would never resume,
    // and no quest would start.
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
    // A story that takes over returns true, and the rest is skipped because it would put the
    // player into the vehicle at once.
    if (OpensWithStory(*quests, *game)) return;
    if (TargetRules::StartsAtDeliveryPoint(quests->CurrentQuest))
        quests->PlaceDeliveryPoint();
    else
        quests->PlacePickUpPoint();
    game->SwitchToQuestVehicle(quests->GetQuestCharacter());
    Sounds::PlayTriggerSound();
    Place::Show(game->AllControls, true);
    Place::Show(game->PlayerHUD, true);
    // Comes after the switch, which hides only the driver of its own rig and leaves the farm owner
    // showing. Pointers are listed so the Refs are not copied.
    for (auto* hidden : {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls,
                         &game->TruckDriverPlayer, &game->TruckDriverCamera, &game->TruckDriverPlayerControls,
                         &game->BigTruckDriverPlayer, &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera})
        Place::Show(*hidden, false);
}

// A story opening leaves the farm owner on foot; the story places the first
// target and switches vehicle. An opening the level cannot play falls back to
// the panel's own launch, so the quest still starts.
bool GameStart::OpensWithStory(QuestManager& quests, GameManager& game) {
    JobStats* job = quests.Quest();
    // Without a job the opening counts as kOpensAtPanel and returns below, so job is not null
    // wherever it is dereferenced later, including in the warning.
    int opening = job ? job->QuestOpening : JobStats::kOpensAtPanel;
    switch (opening) {
        case JobStats::kOpensAtPanel: return false;
        case JobStats::kOpensWithPhoneCall:
            if (!quests.PhoneScreen) break;
            game.SwitchToPlayer();
            quests.LaunchPhoneScreen();
            return true;
        case JobStats::kOpensAtStartCutsceneVolume:
            if (!job->StartCutsceneVolume) break;
            game.SwitchToPlayer();
            // Hidden first, so a volume already walked into is armed again.
            Place::Show(job->StartCutsceneVolume, false);
            Place::Show(job->StartCutsceneVolume, true);
            Place::Show(game.AllControls, true);
            RouteTarget::SetEnd(game.MapTarget, job->StartCutsceneVolume.get());
            // Must follow SwitchToPlayer, which turns navigation off.
            game.MapNavigationActive = true;
            return true;
        default: break;
    }
    Debug::LogWarning(job->HierarchyPath() + ": JobStats.QuestOpening " + std::to_string(opening) +
                      " cannot be played here (no phone screen, no start-cutscene volume or an unknown opening); "
                      "the quest starts from the level-start panel");
    return false;
}

}  // namespace fh
