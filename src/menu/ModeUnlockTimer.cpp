#include "menu/ModeUnlockTimer.h"

#include <cmath>
#include <string>

#include "common/Placement.h"
#include "common/SceneNames.h"
#include "level/GameManager.h"
#include "menu/MainMenuController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/StoredKeys.h"

namespace fh {

ModeUnlockTimer::ModeUnlockTimer() {
    Operation("ExecuteFunction", [this] { ExecuteFunction(); });
    Operation("KillTimer", [this] { KillTimer(); });
}

ModeUnlockTimer* ModeUnlockTimer::Instance() { return Registration<ModeUnlockTimer>::Get(); }

// One countdown per run: a timer in a scene loaded again finds the surviving one
// and removes itself, instead of starting the count over.
void ModeUnlockTimer::Awake() {
    ModeUnlockTimer* live = Instance();
    if (live && live != this) {
        Object::Destroy(this);
        return;
    }
    Registration<ModeUnlockTimer>::Register(*this, *this);
    Object::DontDestroyOnLoad(gameObject());
}

void ModeUnlockTimer::Start() {
    if (keys::SecretModeUnlocked.Get() == 1) {
        ModeUnlockTimerStop = true;
        ModeUnlocked = true;
        Place::Show(gameObject(), false);
        TimeToUnlock = 0;
        return;
    }
    if (std::isnan(TimeToUnlock)) {
        Debug::LogError(HierarchyPath() +
                        ": ModeUnlockTimer.TimeToUnlock is not a number; the countdown stays stopped");
        ModeUnlockTimerStop = true;
        return;
    }
    remaining_ = TimeToUnlock;
    counted_ = TimeToUnlock;
}

// Counted in double and shown in the float field: a float alone loses about a
// quarter of a second over the 18000 frames of a five-minute count.
void ModeUnlockTimer::Update() {
    if (ModeUnlockTimerStop || ModeUnlocked) return;
    if (TimeToUnlock != counted_) remaining_ = TimeToUnlock;  // set from outside since the last frame
    remaining_ -= Time::deltaTime();
    TimeToUnlock = counted_ = static_cast<float>(remaining_);
    if (TimeToUnlock > 0 || Once) return;
    ExecuteFunction();
    Once = true;
}

void ModeUnlockTimer::ExecuteFunction() {
    keys::SecretModeUnlocked.Set(1);
    // Unlocked for good: a crash right after must not take it back.
    PlayerPrefs::Save();
    ModeUnlockTimerStop = true;
    ModeUnlocked = true;
    Scene* active = SceneManager::GetActiveScene();
    const int scene = active ? active->buildIndex() : -1;
    if (scene == scenes::kLevel) {
        if (GameManager* game = GameManager::Instance())
            game->ToggleSecretModePromptWindow(true);
        else
            Debug::LogWarning("ModeUnlockTimer: the secret mode is unlocked; no game controller to show the prompt");
        return;
    }
    if (scene == scenes::kMenu) {
        if (MainMenuController* menu = MainMenuController::Instance())
            menu->UnlockSecretModePromptWindow();
        else
            Debug::LogWarning("ModeUnlockTimer: the secret mode is unlocked; no menu controller to show the prompt");
        return;
    }
    Trace::Emit("menu", "secret mode unlocked in scene " + std::to_string(scene) + ": no prompt there");
}

void ModeUnlockTimer::KillTimer() { Object::Destroy(this); }

}  // namespace fh
