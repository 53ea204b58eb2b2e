/*
 * Runs one stunt course from launch to the next scene load. Start launches the stored course; a
 * finish or death report reaches GameOver, which schedules CompleteLevel or FailLevel by name, and
 * these show their window and pause the game. The window buttons then lead to Restart, NextLevel
 * or Home, which switch on the loader object. Progress passes between scene loads through the
 * stored keys, so NextLevel must store its choice before it restarts.
 */
#include "ramp/RampModeGameManager.h"

#include <string>

#include "ads/AdService.h"
#include "common/Placement.h"
#include "common/SceneNames.h"
#include "common/SoundManager.h"
#include "level/GameplayMinutesTimer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "ramp/RampLevelStats.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh {

// Gives each method a name it can be called by. GameOver passes three of these names to Invoke, so
// a name changed here must change there too.
RampModeGameManager::RampModeGameManager() {
    Operation("Restart", [this] { Restart(); });
    Operation("Home", [this] { Home(); });
    Operation("Pause", [this] { Pause(); });
    Operation("Resume", [this] { Resume(); });
    Operation("NextLevel", [this] { NextLevel(); });
    Operation("OnClickRewardedVideo", [this] { OnClickRewardedVideo(); });
    Operation("CloseRewardedCoinsAddedWindow", [this] { CloseRewardedCoinsAddedWindow(); });
    Operation("CloseRewardedNotAvailableWindow", [this] { CloseRewardedNotAvailableWindow(); });
    Operation("ActivateFader", [this] { ActivateFader(); });
    Operation("CompleteLevel", [this] { CompleteLevel(); });
    Operation("FailLevel", [this] { FailLevel(); });
    Operation("LaunchGame", [this] { LaunchGame(); });
    Operation("AddCash", [this] { AddCash(); });
}

RampModeGameManager* RampModeGameManager::Instance() { return Registration<RampModeGameManager>::Get(); }

void RampModeGameManager::Awake() {
    Registration<RampModeGameManager>::Register(*this, *this);
    // Sound volume and time scale are global, and the complete, failed and pause windows leave
    // both at 0. A scene loaded from one of them would start frozen and silent without this.
    SetPaused(false);
}

void RampModeGameManager::Start() {
    if (!DeveloperOverride) {
        AdService::HideBanner();
        AdService::ShowSmartBanner();
        GameplayMinutesTimer* timer = GameplayMinutesTimer::Instance();
        // A timer whose condition already holds is left as it is.
        if (timer && !timer->GetTimerCondition()) timer->TurnOnGamePlayTimer();
    }
    LaunchGame();
}

// Needs launched_ as well as a valid index: CurrentLevel starts at 0, which would otherwise pass
// for a running course before any launch.
RampLevelStats* RampModeGameManager::CurrentStats() const {
    if (!launched_ || CurrentLevel < 0 || CurrentLevel >= static_cast<int>(LevelStats.size())) return nullptr;
    return LevelStats[static_cast<std::size_t>(CurrentLevel)].get();
}

// A stored course the list does not have (an older, longer list; a damaged store)
// plays course 0 rather than reading past the list.
void RampModeGameManager::LaunchGame() {
    // Checked first because the fallback to course 0 below needs a course 0 to exist.
    if (LevelStats.empty()) {
        Debug::LogError("RampModeGameManager: LevelStats is empty; no course to launch");
        return;
    }
    CurrentLevel = keys::RampModeCurrentLevel.Get();
    if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(LevelStats.size())) {
        Debug::LogWarning("RampModeGameManager: stored RampModeCurrentLevel " + std::to_string(CurrentLevel) +
                          " is not a course of the " + std::to_string(LevelStats.size()) + "; course 0 is played");
        CurrentLevel = 0;
    }
    RampLevelStats* stats = LevelStats[static_cast<std::size_t>(CurrentLevel)].get();
    if (!stats) {
        Debug::LogError("RampModeGameManager: LevelStats[" + std::to_string(CurrentLevel) + "] is missing");
        return;
    }
    // Set only once the stats are known to exist. After the early returns above it keeps its
    // earlier value, and CurrentStats gives null if nothing was launched.
    launched_ = true;
    Place::Show(stats->LevelObject, true);
    // A course without its animal still plays: only the rider is missing.
    if (stats->AnimalNumber < 0 || stats->AnimalNumber >= static_cast<int>(DecoyAnimals.size()))
        Debug::LogWarning("RampModeGameManager: course " + std::to_string(CurrentLevel) + " AnimalNumber " +
                          std::to_string(stats->AnimalNumber) + " is not one of the " +
                          std::to_string(DecoyAnimals.size()) + " DecoyAnimals; no animal rides");
    else
        Place::Show(DecoyAnimals[static_cast<std::size_t>(stats->AnimalNumber)], true);
    // The truck is moved before it is shown, so it does not appear at its old place first.
    Place::PositionRotation(stats->StartingPosition, TruckPlayer);
    Place::Show(TruckPlayer, true);
}

// A second pass report (two finish volumes touched) would pay the course twice.
void RampModeGameManager::GameOver(bool Pass) {
    // Won also drops a death report that follows a pass, so a truck that falls after the finish
    // does not bring up the failed window.
    if (Won) return;
    if (Pass) {
        Place::Show(CelebrationParticles, true);
        Won = true;
        Place::Show(WinSound, true);
        // The fader comes on 5 seconds after the pass and the window at 6.5, which leaves 1.5
        // seconds of fading. A fail shows the fader at once and its window 1.5 seconds later, so
        // the fade lasts as long.
        Invoke("ActivateFader", kFaderDelay);
        Invoke("CompleteLevel", kCompleteDelay);
        return;
    }
    Invoke("FailLevel", kFailDelay);
    Place::Show(Fader, true);
}

void RampModeGameManager::ActivateFader() { Place::Show(Fader, true); }

// Pays the course, shows its window and unlocks the next one, then pauses. Without a launched
// course the reward reads 0 and nothing is paid, but the window still opens so the player can
// leave.
void RampModeGameManager::CompleteLevel() {
    RampLevelStats* stats = CurrentStats();
    const int reward = stats ? stats->CoinReward : 0;
    if (!stats) Debug::LogError("RampModeGameManager: no course launched; nothing paid");
    if (Text* text = LevelRewardCoinText.get()) text->set_text(std::to_string(reward));
    if (stats) {
        if (EconomyManager* wallet = EconomyManager::Instance())
            wallet->AddCoins(reward);
        else
            Debug::LogError("RampModeGameManager: no coin wallet in this scene; " + std::to_string(reward) +
                            " course coins not added");
    }
    Place::Show(LevelCompleteWindow, true);
    Place::Show(Fader, false);
    const int unlocked = keys::RampModeUnlockedLevels.Get();
    // The stored count rises by one and stops at MaximumLevels. With 4 levels, a stored 3 becomes
    // 4, and a stored 4 stays because 5 would exceed the limit.
    if (CurrentLevel <= MaximumLevels && unlocked + 1 <= MaximumLevels) keys::RampModeUnlockedLevels.Set(unlocked + 1);
    SetPaused(true);
}

void RampModeGameManager::FailLevel() {
    Place::Show(LevelFailedWindow, true);
    Place::Show(Fader, false);
    SetPaused(true);
}

// Sets sound and game time together, for the whole program and not just this scene. It keeps no
// count of callers: one Resume undoes any number of pauses.
void RampModeGameManager::SetPaused(bool paused) {
    AudioListener::set_volume(paused ? 0.0f : 1.0f);
    Time::set_timeScale(paused ? 0.0f : 1.0f);
}

void RampModeGameManager::Pause() {
    Place::Show(PauseWindow, true);
    Sounds::PlayButtonClickSound();
    SetPaused(true);
}

void RampModeGameManager::Resume() {
    if (!DeveloperOverride) AdService::HideBanner();
    SetPaused(false);
    Place::Show(PauseWindow, false);
    if (!DeveloperOverride) AdService::ShowSmartBanner();
    Sounds::PlayButtonClickSound();
}

void RampModeGameManager::LoadScene(int buildIndex) {
    // Loader is tested before it is used, and a loader object without a Loading component counts
    // as missing too.
    Loading* loading = Loader ? Loader->GetComponent<Loading>() : nullptr;
    if (!loading) {
        Debug::LogError("RampModeGameManager: Loader has no loading screen; scene " + std::to_string(buildIndex) +
                        " not loaded");
        return;
    }
    // The index must be in place before the object is switched on, because showing it starts the
    // load.
    loading->DefaultSceneIndex = buildIndex;
    Loader->SetActive(true);
}

// The loader's own index is the ramp scene: showing it reloads the course.
void RampModeGameManager::Restart() {
    if (!DeveloperOverride) AdService::HideBanner();
    // Unlike LoadScene, this leaves DefaultSceneIndex alone and relies on the value set in the
    // scene.
    if (!Loader || !Loader->GetComponent<Loading>())
        Debug::LogError("RampModeGameManager: Loader has no loading screen; the course is not reloaded");
    else
        Loader->SetActive(true);
    Sounds::PlayButtonClickSound();
}

void RampModeGameManager::Home() {
    if (!DeveloperOverride) AdService::HideBanner();
    Sounds::PlayButtonClickSound();
    // Replaces the loader's index, so a Restart after this would go to the level scene as well.
    LoadScene(scenes::kLevel);
}

void RampModeGameManager::NextLevel() {
    if (!DeveloperOverride) AdService::HideBanner();
    // Wraps within the cycle: with MaximumLevels 4, course 2 is followed by 3, and 3 by 0.
    CurrentLevel = CurrentLevel + 1 >= MaximumLevels ? 0 : CurrentLevel + 1;
    // Stored before the restart because the reloaded scene's LaunchGame reads the course from this
    // key, not from this object.
    keys::RampModeCurrentLevel.Set(CurrentLevel);
    Restart();
    Sounds::PlayButtonClickSound();
}

// With DeveloperOverride set, the click does no more than play its sound. Otherwise it opens one
// of two windows, depending on whether a video is ready.
void RampModeGameManager::OnClickRewardedVideo() {
    if (!DeveloperOverride) {
        if (AdService::IsRewardedVideoAvailable()) {
            // The reward may come after this scene is gone.
            Ref<RampModeGameManager> self(this);
            // The callback holds a Ref instead of the bare pointer and asks it again when the
            // reward arrives; if the controller is gone, nothing is added.
            AdService::ShowRewardedVideo([self] {
                if (RampModeGameManager* live = self.get()) live->AddCash();
            });
            Place::Show(RewardedCoinsAddedWindow, true);
        } else {
            Place::Show(RewardedVideoNotAvailableWindow, true);
        }
    }
    Sounds::PlayButtonClickSound();
}

// Reached from the video's callback and also by its registered name. The amount is the scene's
// RewardedVideoCoins, separate from the course's CoinReward.
void RampModeGameManager::AddCash() {
    EconomyManager* wallet = EconomyManager::Instance();
    if (!wallet) {
        Debug::LogError("RampModeGameManager: no coin wallet in this scene; " + std::to_string(RewardedVideoCoins) +
                        " rewarded coins not added");
        return;
    }
    wallet->AddCoins(RewardedVideoCoins);
}

void RampModeGameManager::CloseRewardedCoinsAddedWindow() {
    Place::Show(RewardedCoinsAddedWindow, false);
    Sounds::PlayButtonClickSound();
}

void RampModeGameManager::CloseRewardedNotAvailableWindow() {
    Place::Show(RewardedVideoNotAvailableWindow, false);
    Sounds::PlayButtonClickSound();
}

}  // namespace fh
