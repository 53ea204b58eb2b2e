#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Counts whole minutes of play on real time, across scene loads, once switched on.
class GameplayMinutesTimer : public Behaviour {
public:
    GameplayMinutesTimer();

    // The last created timer.
    static GameplayMinutesTimer* Instance();

    bool TimerStart = false;
    bool LoggingMinuteFrame = false;
    float Minute = 60;  // seconds left in the current minute
    int NumberOfMinutes = 0;

    // Creation: publishes the timer and keeps it across scene loads.
    void Awake() override;
    void Update() override;

    void TurnOnGamePlayTimer();
    bool GetTimerCondition() const;
    void LogMinute();
};

}  // namespace fh
