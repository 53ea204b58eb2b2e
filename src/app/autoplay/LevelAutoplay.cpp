#include "app/autoplay/LevelAutoplay.h"

#include <fmt/format.h>

#include "app/autoplay/PadAxes.h"
#include <array>
#include <string_view>

#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "menu/JobsDataManager.h"
#include "navigation/mapPathCreator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "startup/EconomyManager.h"
#include "startup/StoredKeys.h"

namespace fh::app {

namespace {

// A player reads a pop-up before pressing on.
constexpr double kReadingTime = 1.0;
// ... and a line of dialogue (typed out a character a frame) a little longer.
constexpr double kLineReadingTime = 2.0;
// A quest whose start panel has not come up by then starts without one.
constexpr double kStartWait = 3.0;
// The route line's corners are used while they end this near the target.
constexpr float kRouteEndSlack = 6.0f;
// ... and start this near the player. The line starts at the last ground point its
// downward ray found under the player, and the ray finds none from a vehicle whose
// origin (where the wheels touch the road) has sunk into the road on its springs:
// then the line starts wherever the player stood when the ray last hit, which may be
// the other end of the map.
constexpr float kRouteStartSlack = 6.0f;

constexpr std::string_view kCompletionPanel = "Canvas/completepannel/";
// The buttons that move a quest on, in the order a player meets them.
constexpr std::array<std::string_view, 10> kPopUpButtons = {
    // The first-run hint, read once.
    "Canvas/PlayerHUD/isanimal/OkButton",
    // The stunt mode opens once in a run, at any moment: not now, the quest goes on.
    "Canvas/SecretModePromptWindow/CloseButton",
    "Canvas/pickuppanneltypershop/continuebutton",
    "Canvas/completepannel/counted/continuebutton",
    "Canvas/completepannel/counted/homee0/NextButton",
    // The forced ad break: back to the game once the interstitial has gone, or
    // past the window that says there was none.
    "Canvas/WaitingForAdWindow/BGB/TapToContinue",
    "Canvas/NoAdToDisplayWindow/BackButton",
    "Canvas/NoAdWindow/BackButton",
    // After asking for a rewarded video.
    "Canvas/RewardedCoinsAddedWindow/CloseButton",
    "Canvas/RewardedVideoNotAvailableWindow/CloseButton",
};
// Every third quest, from the second, the player takes the coins for a video.
constexpr int kRewardEvery = 3;
constexpr std::string_view kRewardButton = "RewardedVideoButton";
constexpr std::string_view kPauseButton = "PlayerHudItems/PauseButton";
constexpr std::string_view kHomeButton = "PauseWindow/HomeButton";

// A full-screen ad covers the game's buttons until it is closed.
bool AdOnScreen(Engine& engine) {
    const AdNetwork* ads = engine.GetService<AdNetwork>();
    return ads && ads->FullScreenAd().has_value();
}

bool Pressable(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const Button* b = go->GetComponent<Button>();
    return b && b->IsInteractable();
}

void Say(const std::string& text) { Trace::Emit("autoplay", text); }

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

void LevelAutoplay::Tick(Engine& engine) {
    GameManager* game = GameManager::Instance();
    QuestManager* quests = QuestManager::Instance();
    if (!game || !quests) {
        // Out of the level: the pad is let go, so nothing after it reads a stale axis.
        if (handsOn_ || quest_ >= 0) PadAxes::Release();
        handsOn_ = nullptr;
        hands_.emplace<std::monostate>();
        quest_ = -1;
        leaving_ = homePressed_ = false;
        return;
    }
    const double now = engine.time().time;
    const double unscaledNow = engine.time().unscaledTime;
    if (engine.sceneActivations() != lookedUpAt_) LookUpButtons(engine);
    if (quests->CurrentQuest != quest_) StartQuest(quests->CurrentQuest, now, unscaledNow);
    // Also on the real clock: a window that stops the game's and that nobody closes
    // would hold the quest for ever. The story's cutscenes and lines are not play.
    if (!stuckReported_ && (now - questStartedAt_ - storyTime_ > questLimit ||
                            unscaledNow - questStartedUnscaledAt_ - storyUnscaledTime_ > questLimit))
        ReportStuck();
    if (AdOnScreen(engine)) {
        popUpSeenAt_ = -1;
        leaveSeenAt_ = -1;
        WithHands([](auto& h) { h.Stop(); });
        return;
    }
    if (leaving_ && Leave(*game, unscaledNow)) return;
    // Read on the real clock: some pop-ups stop the game's.
    if (PressPopUps(unscaledNow)) return;
    if (quests->startpannel && quests->startpannel->activeInHierarchy()) {
        SetStage("countdown", now);
        countdownSeen_ = true;
        return;
    }
    // The last quest's target stays up a moment after it ends: wait for this one's start.
    if (!countdownSeen_ && now - questStartedAt_ < kStartWait) return;
    const StoryStep step = story_.Look(*game, *quests);
    if (step.story()) {
        FollowStory(*quests, step, engine.time());
        return;
    }
    storyControlSeenAt_ = -1;
    if (ChooseReward()) return;
    GameObject* target = game->MapTarget ? game->MapTarget->endTransform() : nullptr;
    if (!target || !target->activeInHierarchy()) {
        WithHands([](auto& h) { h.Stop(); });
        return;
    }
    std::string where = target == quests->PickUpPoint.get()     ? "pick-up"
                        : target == quests->DropOffPoint.get()  ? "drop-off"
                        : target == quests->DeliveryPoint.get() ? "delivery"
                                                                : target->name();
    SetStage("to " + where, now);
    if (GameObject* player = game->ActivePlayer.get()) Drive(*player, *target, engine.time().deltaTime);
}

void LevelAutoplay::FollowStory(QuestManager& quests, const StoryStep& step, const TimeState& time) {
    const double now = time.time, unscaledNow = time.unscaledTime;
    SetStage(step.stage, now);
    // On the game's clock only: a story held by a stopped clock (a window nobody
    // closes) is not a story step running long, and the quest's real clock catches it.
    if (!stuckReported_ && now - stageAt_ > storyStepLimit) ReportStuck();
    if (step.kind == StoryStep::Kind::Walk) {
        // Walking there is play, and the walker's own watch tells a wall from a wait.
        storyControlSeenAt_ = -1;
        Drive(*step.walker, *step.target, time.deltaTime);
        return;
    }
    // Watching and reading, not play; only while the story runs on.
    if (time.deltaTime > 0) {
        storyTime_ += time.deltaTime;
        storyUnscaledTime_ += time.unscaledDeltaTime;
    }
    WithHands([](auto& h) { h.Stop(); });
    if (step.kind == StoryStep::Kind::Press && PressAfterReading(step, unscaledNow) && step.job >= 0)
        SayJobChosen(quests, step.job);
}

bool LevelAutoplay::PressAfterReading(const StoryStep& step, double unscaledNow) {
    if (step.control != storyControl_.get() || storyControlSeenAt_ < 0) {
        storyControl_ = step.control;
        storyControlSeenAt_ = unscaledNow;
    }
    if (unscaledNow - storyControlSeenAt_ < (step.line ? kLineReadingTime : kReadingTime)) return false;
    storyControlSeenAt_ = -1;
    const std::string path = step.control->HierarchyPath();
    Say(fmt::format("quest {} pressed {}", quest_, path));
    return UI::Press(path);
}

void LevelAutoplay::SayJobChosen(QuestManager& quests, int row) const {
    GameObject* screen = quests.JobScreen.get();
    const JobsDataManager* board = screen ? screen->GetComponent<JobsDataManager>() : nullptr;
    const long long entry = board ? board->EntryIndex(keys::CurrentJobTier.Get(), row) : -1;
    std::string name = "?";
    if (board && entry >= 0 && entry < static_cast<long long>(board->JobNames.size()))
        name = board->JobNames[static_cast<size_t>(entry)];
    Say(fmt::format("quest {} chose job {} \"{}\" of tier {} for {} coins", quest_, row + 1, name,
                    keys::CurrentJobTier.Get(), keys::JobPrizeMoney.Get()));
}

void LevelAutoplay::StartQuest(int quest, double now, double unscaledNow) {
    // Only a quest whose completion panel it pressed is complete: the level sets its
    // first quest after the first frame, and a stuck one counts as stuck.
    if (quest_ >= 0 && finished_ && !stuckReported_) {
        Say(fmt::format("quest {} complete in {:.1f} s", quest_, now - questStartedAt_));
        ++completed_;
        if (leaveEvery_ > 0 && completed_ % leaveEvery_ == 0 && completed_ != leftAfter_) {
            leftAfter_ = completed_;
            leaving_ = true;
            leaveSeenAt_ = -1;
            Say(fmt::format("{} quests complete: back to the menu", completed_));
        }
    }
    finished_ = false;
    quest_ = quest;
    questStartedAt_ = now;
    questStartedUnscaledAt_ = unscaledNow;
    stuckReported_ = false;
    countdownSeen_ = false;
    rewardChosen_ = false;
    stage_.clear();
    popUpSeenAt_ = -1;
    storyTime_ = storyUnscaledTime_ = 0;
    storyControlSeenAt_ = -1;
    Say(fmt::format("quest {} started", quest));
}

// Looked up once per scene: a search of the scene by path every frame would cost
// more than the frame it watches.
void LevelAutoplay::LookUpButtons(Engine& engine) {
    lookedUpAt_ = engine.sceneActivations();
    for (size_t i = 0; i < kPopUpButtons.size(); ++i) buttons_[i] = UI::Find(kPopUpButtons[i]);
    story_.LookUp();
    rewardButton_ = UI::Find(kRewardButton);
    pauseButton_ = UI::Find(kPauseButton);
    homeButton_ = UI::Find(kHomeButton);
}

bool LevelAutoplay::Leave(GameManager& game, double unscaledNow) {
    if (homePressed_) return true;  // the loading screen is up
    GameObject* window = game.PauseWindow.get();
    const bool paused = window && window->activeInHierarchy();
    GameObject* button = paused ? homeButton_.get() : pauseButton_.get();
    // Hidden with the HUD (a cutscene, a panel): play on until it is back.
    if (!Pressable(button)) {
        leaveSeenAt_ = -1;
        return false;
    }
    WithHands([](auto& h) { h.Stop(); });
    if (leaveSeenAt_ < 0) leaveSeenAt_ = unscaledNow;
    if (unscaledNow - leaveSeenAt_ < kReadingTime) return true;
    leaveSeenAt_ = -1;
    const std::string_view path = paused ? kHomeButton : kPauseButton;
    Say(fmt::format("quest {} pressed {}", quest_, path));
    UI::Press(path);
    homePressed_ = paused;
    return true;
}

bool LevelAutoplay::ChooseReward() {
    if (rewardChosen_ || quest_ % kRewardEvery != 1 || !Pressable(rewardButton_.get())) return false;
    rewardChosen_ = true;
    WithHands([](auto& h) { h.Stop(); });
    Say(fmt::format("quest {} asks for a rewarded video", quest_));
    UI::Press(kRewardButton);
    return true;
}

bool LevelAutoplay::PressPopUps(double unscaledNow) {
    for (size_t i = 0; i < kPopUpButtons.size(); ++i) {
        const std::string_view path = kPopUpButtons[i];
        if (!Pressable(buttons_[i].get())) continue;
        if (popUpSeenAt_ < 0) popUpSeenAt_ = unscaledNow;
        if (unscaledNow - popUpSeenAt_ < kReadingTime) return true;
        popUpSeenAt_ = -1;
        Say(fmt::format("quest {} pressed {}", quest_, path));
        if (path.starts_with(kCompletionPanel)) {
            finished_ = true;
            PressCompletion(path);
            return true;
        }
        UI::Press(path);
        return true;
    }
    popUpSeenAt_ = -1;
    return false;
}

// The completion panel's control moves on to the next quest and pays the job's
// prize: what reached the wallet is traced.
void LevelAutoplay::PressCompletion(std::string_view path) {
    const EconomyManager* wallet = EconomyManager::Instance();
    const long long before = wallet ? wallet->Coins : 0;
    const int prize = keys::JobPrizeMoney.Get();
    UI::Press(path);
    wallet = EconomyManager::Instance();
    if (!wallet) return;
    Say(fmt::format("quest {} paid {} coins (JobPrizeMoney {})", quest_, wallet->Coins - before, prize));
}

void LevelAutoplay::Drive(GameObject& player, GameObject& target, float dt) {
    if (&player != handsOn_.get()) TakeHandsOf(&player);
    const std::vector<Vector3> route = RouteTo(player, target);
    WithHands([&](auto& h) {
        h.Follow(route);
        h.Tick(dt);
        // Boxed in: start the route afresh (the quest's time limit decides when it is stuck).
        if (h.Stuck()) h.Stop();
    });
}

void LevelAutoplay::TakeHandsOf(GameObject* player) {
    handsOn_ = player;
    hands_.emplace<std::monostate>();
    PadAxes::Release();  // what the last hands held must not move the next
    if (auto* v = player->GetComponent<VehicleController>()) {
        // The big truck and the small ones cruise below their own top speeds.
        hands_.emplace<AutoDriver>(*v).cruiseSpeed = 0.8f * v->topSpeed;
    } else if (auto* h = player->GetComponent<HelicopterController>()) {
        hands_.emplace<AutoPilot>(*h);
    } else if (auto* m = player->GetComponent<CharacterMover>()) {
        hands_.emplace<AutoWalker>(*m);
    }
    Say(fmt::format("quest {} takes {}", quest_, player->name()));
}

std::vector<Vector3> LevelAutoplay::RouteTo(const GameObject& player, const GameObject& target) const {
    const Vector3 start = player.transform()->position();
    const Vector3 end = target.transform()->position();
    // The helicopter flies straight.
    if (std::holds_alternative<AutoPilot>(hands_)) return {end};
    auto joins = [&](const std::vector<Vector3>& corners) {
        return corners.size() >= 2 && (Flat(corners.front()) - Flat(start)).magnitude() <= kRouteStartSlack &&
               (Flat(corners.back()) - Flat(end)).magnitude() <= kRouteEndSlack;
    };
    mapPathCreator* line = mapPathCreator::Instance();
    if (line && line->wayPoint && joins(*line->wayPoint)) return *line->wayPoint;
    // No line yet, one to another target, or one from where the player stood long ago:
    // the same search on the navmesh from where the player stands now.
    NavMeshPath path;
    if (NavMesh::CalculatePath(start, end, NavMesh::AllAreas, path) && joins(path.corners)) return path.corners;
    return {start, end};
}

void LevelAutoplay::SetStage(const std::string& stage, double now) {
    if (stage == stage_) return;
    stage_ = stage;
    stageAt_ = now;
    Say(fmt::format("quest {} {} at {:.1f} s", quest_, stage, now - questStartedAt_));
}

void LevelAutoplay::ReportStuck() {
    stuckReported_ = true;
    ++stuckQuests_;
    Say(fmt::format("quest {} stuck at {}", quest_, stage_.empty() ? "start" : stage_));
}

}  // namespace fh::app
