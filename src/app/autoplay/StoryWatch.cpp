#include "app/autoplay/StoryWatch.h"

#include <initializer_list>
#include <string_view>

#include "content/level/DialoguePaths.h"
#include "content/level/StoryCutscenes.h"
#include "content/level/StoryPaths.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"

namespace fh::app {

namespace {

// The quest manager's timed intro steps: while one is pending the shots or the
// character dialogue are on and the player only watches. Each shot ends with its
// own step, so each is a stage of its own.
struct ShotStep {
    std::string_view step;
    const char* stage;
};
constexpr ShotStep kShotSteps[] = {{"Oncutscen", "start cutscene"},
                                   {"MoveToSecondCamera", "camera shot 1"},
                                   {"MoveToThirdCamera", "camera shot 2"},
                                   {"SnapToPlayableCharacter", "camera shot 3"}};

bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
bool Shown(const Ref<GameObject>& go) { return Shown(go.get()); }

bool Pressable(const GameObject* go) {
    if (!Shown(go)) return false;
    const Button* b = go->GetComponent<Button>();
    return b && b->IsInteractable();
}

bool InvokingAny(QuestManager& quests, std::initializer_list<std::string_view> steps) {
    for (std::string_view step : steps)
        if (quests.IsInvoking(step)) return true;
    return false;
}

bool OnFoot(const GameObject* go) { return Shown(go) && go->GetComponent<CharacterMover>(); }

// The current quest's record, if the list has one (the quest manager reports a
// missing one itself; this looks every frame and stays quiet).
const JobStats* QuestRecord(const QuestManager& quests) {
    const int quest = quests.CurrentQuest;
    if (quest < 0 || quest >= static_cast<int>(quests.Jobs.size())) return nullptr;
    return quests.Jobs[static_cast<size_t>(quest)].get();
}

// The quest character's own on-foot figure: the driver the story hands the quest to.
GameObject* QuestDriver(GameManager& game, int character) {
    switch (character) {
        case 0: return game.TruckDriverPlayer.get();
        case 1: return game.BigTruckDriverPlayer.get();
        case 2: return game.HelicopterPilotPlayer.get();
        default: return nullptr;
    }
}

StoryStep Press(std::string stage, GameObject* control, int job = -1) {
    StoryStep step;
    step.kind = StoryStep::Kind::Press;
    step.stage = std::move(stage);
    step.control = control;
    step.job = job;
    return step;
}

StoryStep PressOnLine(std::string stage, GameObject* control) {
    StoryStep step = Press(std::move(stage), control);
    step.line = true;
    return step;
}

StoryStep Watch(std::string stage) {
    StoryStep step;
    step.kind = StoryStep::Kind::Watch;
    step.stage = std::move(stage);
    return step;
}

}  // namespace

void StoryWatch::LookUp() {
    namespace paths = content::level::paths;
    answer_ = UI::Find(paths::kAnswerButton);
    for (size_t i = 0; i < choose_.size(); ++i) choose_[i] = UI::Find(paths::kChooseButtons[i]);
    dialogueNext_ = UI::Find(content::level::kDialogueNextPath);
    tour_ = UI::Find(content::level::detail::kTourRootPath);
}

StoryStep StoryWatch::Look(GameManager& game, QuestManager& quests) const {
    if (StoryStep step = Controls(quests); step.story()) return step;
    if (StoryStep step = Walks(game, quests); step.story()) return step;
    return Watching(game, quests);
}

StoryStep StoryWatch::Controls(QuestManager& quests) const {
    if (Pressable(answer_.get())) return Press("phone", answer_.get());
    // The first job still open on the board.
    for (size_t i = 0; i < choose_.size(); ++i)
        if (Pressable(choose_[i].get())) return Press("jobs board", choose_[i].get(), static_cast<int>(i));
    if (Pressable(quests.CharacterDialogBoxContinueButton.get()))
        return PressOnLine("character dialogue", quests.CharacterDialogBoxContinueButton.get());
    if (Pressable(dialogueNext_.get())) return PressOnLine("dialogue", dialogueNext_.get());
    return {};
}

// The story hands the quest over on foot: the driver to the vehicle entry volume
// after the phone's intro, the farm owner to the start-cutscene volume to begin
// the walk opening. Never once the player is in a vehicle: the entry volume stays
// up after it has been entered.
StoryStep StoryWatch::Walks(GameManager& game, QuestManager& quests) const {
    GameObject* active = game.ActivePlayer.get();
    if (Shown(active) && !OnFoot(active)) return {};  // in a vehicle already
    const JobStats* job = QuestRecord(quests);
    StoryStep step;
    step.kind = StoryStep::Kind::Walk;
    if (Shown(quests.VehicleEntryPoint)) {
        GameObject* driver = job ? QuestDriver(game, job->QuestCharacter) : nullptr;
        step.walker = OnFoot(active) ? active : OnFoot(driver) ? driver : nullptr;
        step.target = quests.VehicleEntryPoint.get();
        step.stage = "to the vehicle entry";
        if (step.walker) return step;
    }
    if (job && job->QuestOpening == JobStats::kOpensAtStartCutsceneVolume && Shown(job->StartCutsceneVolume) &&
        active == game.FarmOwnerPlayer.get() && OnFoot(active)) {
        step.walker = active;
        step.target = job->StartCutsceneVolume.get();
        step.stage = "to the start-cutscene volume";
        return step;
    }
    return {};
}

StoryStep StoryWatch::Watching(GameManager& game, QuestManager& quests) const {
    if (Shown(tour_)) return Watch("opening tour");
    const JobStats* job = QuestRecord(quests);
    if (job && Shown(job->Qaueststartcutscen)) return Watch("start cutscene");
    for (const ShotStep& shot : kShotSteps)
        if (quests.IsInvoking(shot.step)) return Watch(shot.stage);
    if (InvokingAny(quests, {"ActivateContinueButton", "ChangeDialogs"}) || Shown(quests.CharacterDialogBox))
        return Watch("character dialogue");
    // The story has put the player's figure away (a cutscene, a scripted exchange)
    // and not yet handed over a vehicle.
    GameObject* active = game.ActivePlayer.get();
    if (active && !Shown(active)) return Watch("story hand-over");
    return {};
}

}  // namespace fh::app
