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
#include "app/autoplay/StoryWatch.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
class GameManager;
class QuestManager;
struct TimeState;
}  // namespace fh

namespace fh::app {

// The built-in player in the level: it waits through each quest's start, takes
// whatever the player controls (a truck, the helicopter, someone on foot) along
// the route line to the target the quest has up, waits there while the meters
// fill, presses the pop-ups and the continue button, and goes on to the next
// quest. Where a quest opens with its story it answers the phone, chooses the
// first open job on the board, watches the tour, cutscenes and shots, presses on
// through the dialogue and walks the on-foot character into the story's volume.
// One trace line under "autoplay" per stage; a quest not finished within
// questLimit seconds of play (the story's watching and reading left out, on the
// game's clock and on the real one) is reported stuck once, and so is a story
// step that stays on screen for storyStepLimit of the game's time. With
// `leaveEvery` it goes back to the menu through the pause window after every
// that many quests completed, once the next one has begun (the level has booked
// the last one).
class LevelAutoplay {
public:
    // The longest quest, the big truck's run from the farm to the harbour and
    // back through the city, takes 420-580 s of play among 220 cars and the ad
    // breaks; the drivers' own no-progress watch catches a real stall sooner.
    static constexpr double kQuestLimit = 900.0;
    // The longest story step is the 46 s start cutscene; a tour, a shot or a line
    // still up after this has stopped.
    static constexpr double kStoryStepLimit = 180.0;

    explicit LevelAutoplay(int leaveEvery = 0) : leaveEvery_(leaveEvery) {}

    // ---- tuning
    double questLimit = kQuestLimit;
    double storyStepLimit = kStoryStepLimit;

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
    // The story has the frame: it presses, walks or watches.
    void FollowStory(QuestManager& quests, const StoryStep& step, const TimeState& time);
    // True when it pressed the step's control, once it has been read.
    bool PressAfterReading(const StoryStep& step, double unscaledNow);
    void SayJobChosen(QuestManager& quests, int row) const;
    void PressCompletion(std::string_view path);
    void Drive(GameObject& player, GameObject& target, float dt);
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
    StoryWatch story_;
    double storyTime_ = 0, storyUnscaledTime_ = 0;  // of this quest, spent watching and reading the story
    double stageAt_ = 0;                             // game time the stage began
    Ref<GameObject> storyControl_;                   // the story's control last seen, and since when
    double storyControlSeenAt_ = -1;
    Ref<GameObject> handsOn_;  // what `hands_` drives
    Hands hands_;
};

}  // namespace fh::app
