#include "level/GameplayMinutesTimer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
constexpr float kSecondsPerMinute = 60;
}  // namespace

GameplayMinutesTimer::GameplayMinutesTimer() {
    Operation("TurnOnGamePlayTimer", [this] { TurnOnGamePlayTimer(); });
    Operation("LogMinute", [this] { LogMinute(); });
}

GameplayMinutesTimer* GameplayMinutesTimer::Instance() { return Registration<GameplayMinutesTimer>::Get(); }

// The count lives for the whole run: a timer in a scene loaded again finds the
// surviving one and removes itself, instead of piling up one surviving object per
// load and starting the count over at zero.
void GameplayMinutesTimer::Awake() {
    GameplayMinutesTimer* live = Instance();
    if (live && live != this) {
        Object::Destroy(this);
        return;
    }
    Registration<GameplayMinutesTimer>::Register(*this, *this);
    Object::DontDestroyOnLoad(gameObject());
}

// Real time: pauses and ad breaks count as play.
void GameplayMinutesTimer::Update() {
    if (!TimerStart || LoggingMinuteFrame) return;
    Minute -= Time::unscaledDeltaTime();
    if (Minute > 0) return;
    LoggingMinuteFrame = true;
    LogMinute();
}

void GameplayMinutesTimer::TurnOnGamePlayTimer() { TimerStart = true; }

bool GameplayMinutesTimer::GetTimerCondition() const { return TimerStart; }

void GameplayMinutesTimer::LogMinute() {
    NumberOfMinutes += 1;
    Minute = kSecondsPerMinute;
    LoggingMinuteFrame = false;
}

}  // namespace fh
