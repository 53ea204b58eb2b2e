#pragma once
#include <array>
#include <cstdint>
#include <type_traits>
#include <string>
#include <variant>
#include <vector>

#include "app/autoplay/AutoDriver.h"
#include "app/autoplay/AutoPilot.h"
#include "app/autoplay/AutoWalker.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
class GameManager;
class QuestManager;
}  // namespace fh

namespace fh::app {

// The built-in player in the level: it waits through each quest's start, takes
// whatever the player controls (a truck, the helicopter, someone on foot) along
// the route line to the target the quest has up, waits there while the meters
// fill, presses the pop-ups and the continue button, and goes on to the next
// quest. One trace line under "autoplay" per stage; a quest not finished within
// kQuestLimit simulated seconds is reported stuck once. With `leaveEvery` it
// goes back to the menu through the pause window after every that many quests
// completed, once the next one has begun (the level has booked the last one).
class LevelAutoplay {
public:
    static constexpr double kQuestLimit = 600.0;

    explicit LevelAutoplay(int leaveEvery = 0) : leaveEvery_(leaveEvery) {}

    // After each frame; does nothing outside the level.
    void Tick(Engine& engine);
    // Quests reported stuck so far.
    int stuckQuests() const { return stuckQuests_; }
    int completedQuests() const { return completed_; }

private:
    using Hands = std::variant<std::monostate, AutoDriver, AutoPilot, AutoWalker>;

    // Runs `f` on the controller in hand, if there is one.
    template <class F>
    void WithHands(F&& f) {
        std::visit(
            [&](auto& h) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(h)>, std::monostate>) f(h);
            },
            hands_);
    }
    void StartQuest(int quest, double now, double unscaledNow);
    void LookUpButtons(Engine& engine);
    // Through the pause window to the menu; false while its buttons are out of reach.
    bool Leave(GameManager& game, double unscaledNow);
    bool PressPopUps(double unscaledNow);
    // Once in a while, the coins for a video; true when it asked this frame.
    bool ChooseReward();
    void Drive(GameManager& game, GameObject& target, float dt);
    void TakeHandsOf(GameObject* player);
    std::vector<Vector3> RouteTo(const GameObject& player, const GameObject& target) const;
    void SetStage(const std::string& stage, double now);
    void ReportStuck();

    int quest_ = -1;
    double questStartedAt_ = 0;
    double questStartedUnscaledAt_ = 0;
    std::string stage_;
    bool stuckReported_ = false;
    bool countdownSeen_ = false;
    bool finished_ = false;  // its completion panel was pressed
    bool rewardChosen_ = false;  // this quest's rewarded video was asked for
    Ref<GameObject> rewardButton_;
    int stuckQuests_ = 0;
    int completed_ = 0;
    int leaveEvery_ = 0;
    int leftAfter_ = 0;         // the completed count it last left the level at
    bool leaving_ = false;
    bool homePressed_ = false;  // the menu is loading
    double leaveSeenAt_ = -1;   // unscaled: the pause window stops the game's clock
    Ref<GameObject> pauseButton_, homeButton_;
    double popUpSeenAt_ = -1;
    uint64_t lookedUpAt_ = 0;                 // the scene activation the buttons were looked up in
    std::array<Ref<GameObject>, 10> buttons_;  // the pop-up and continue buttons, in that scene
    Ref<GameObject> handsOn_;  // what `hands_` drives
    Hands hands_;
};

}  // namespace fh::app
