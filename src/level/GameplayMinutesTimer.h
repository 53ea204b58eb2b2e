#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Counts whole minutes of play on real time, across scene loads, once switched on.
class GameplayMinutesTimer : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    GameplayMinutesTimer();

    // The timer of the run: the first one created, while it lives.
    static GameplayMinutesTimer* Instance();

    bool TimerStart = false;
    bool LoggingMinuteFrame = false;
    float Minute = 60;  // seconds left in the current minute
    int NumberOfMinutes = 0;

    // Creation: publishes the timer and keeps it across scene loads; a later copy
    // removes itself while the first lives.
    void Awake() override;
    void Update() override;

    void TurnOnGamePlayTimer();
    bool GetTimerCondition() const;
    void LogMinute();
};

}  // namespace fh
