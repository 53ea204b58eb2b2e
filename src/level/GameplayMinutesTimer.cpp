#include "level/GameplayMinutesTimer.h"

#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
constexpr float kSecondsPerMinute = 60;

ProcessWide<Ref<GameplayMinutesTimer>>& InstanceSlot() {
    static ProcessWide<Ref<GameplayMinutesTimer>> slot;
    return slot;
}
}  // namespace

GameplayMinutesTimer::GameplayMinutesTimer() {
    Operation("TurnOnGamePlayTimer", [this] { TurnOnGamePlayTimer(); });
    Operation("LogMinute", [this] { LogMinute(); });
}

GameplayMinutesTimer* GameplayMinutesTimer::Instance() { return InstanceSlot().get().get(); }

// The count lives for the whole run: a timer in a scene loaded again finds the
// surviving one and removes itself, instead of piling up one surviving object per
// load and starting the count over at zero.
void GameplayMinutesTimer::Awake() {
    GameplayMinutesTimer* live = Instance();
    if (live && live != this) {
        Object::Destroy(this);
        return;
    }
    InstanceSlot() = Ref<GameplayMinutesTimer>(this);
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
