#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// The secret mode's countdown: one per run, surviving scene loads. It counts
// scaled time (standing still in pauses and ad breaks) and unlocks the mode for
// good when it runs out, with a prompt in the menu or the level.
class ModeUnlockTimer : public Behaviour {
public:
    ModeUnlockTimer();

    float TimeToUnlock = 0;  // seconds left
    bool ModeUnlockTimerStop = false;
    bool ModeUnlocked = false;
    bool Once = false;

    // The running timer; null before one is created or after it is destroyed.
    static ModeUnlockTimer* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;

    void ExecuteFunction();
    void KillTimer();

private:
    double remaining_ = 0;  // the count itself; TimeToUnlock shows it
    float counted_ = 0;     // TimeToUnlock as this timer last wrote it
};

}  // namespace fh
