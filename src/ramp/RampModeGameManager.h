#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace fh {

class GameObject;
class RampLevelStats;

// The stunt ramp scene's controller: launches the stored course with its decoy
// animal and the truck at the start, takes the finish and death volumes' reports,
// pays a passed course, and runs the pause, complete, failed and reward windows.
// Every way out is a scene load through the loader.
class RampModeGameManager : public Behaviour {
public:
    // Published before the rest of its scene wakes, so the volumes find it.
    static constexpr int kExecutionOrder = kPublisherOrder;
    static constexpr float kFaderDelay = 5.0f;
    static constexpr float kCompleteDelay = 6.5f;
    static constexpr float kFailDelay = 1.5f;

    RampModeGameManager();

    // The live controller; the last created wins.
    static RampModeGameManager* Instance();

    bool DeveloperOverride = false;  // no ads, no gameplay-minutes timer, no rewarded video
    bool Won = false;
    std::vector<Ref<RampLevelStats>> LevelStats;  // the courses, in play order
    std::vector<Ref<GameObject>> DecoyAnimals;
    int MaximumLevels = 4;  // courses in the cycle
    int CurrentLevel = 0;
    Ref<GameObject> TruckPlayer;
    Ref<GameObject> TruckPlayerCamera, TruckPlayerControls;
    Ref<GameObject> PauseWindow, LevelCompleteWindow, LevelFailedWindow;
    Ref<GameObject> Fader;
    Ref<GameObject> Loader;  // its Loading's index is the ramp scene, except on the way home
    Ref<Text> LevelRewardCoinText;
    Ref<GameObject> WinSound;
    Ref<GameObject> RewardedCoinsAddedWindow, RewardedVideoNotAvailableWindow;
    int RewardedVideoCoins = 0;
    Ref<GameObject> CelebrationParticles;

    // Creation: publishes the controller; full speed and sound.
    void Awake() override;
    // Start: the banner and the play timer, then the stored course.
    void Start() override;

    // Reported by the finish (true) and death (false) volumes.
    void GameOver(bool Pass);
    void LaunchGame();
    void ActivateFader();
    void CompleteLevel();
    void FailLevel();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void NextLevel();
    void OnClickRewardedVideo();
    void AddCash();
    void CloseRewardedCoinsAddedWindow();
    void CloseRewardedNotAvailableWindow();

    // The course being played, or null when none was launched.
    RampLevelStats* CurrentStats() const;

private:
    void SetPaused(bool paused);
    void LoadScene(int buildIndex);

    bool launched_ = false;
};

}  // namespace fh
