#pragma once
#include "common/Placement.h"
#include "level/TargetVolume.h"
#include "platform/core/Behaviour.h"

namespace fh {

class Collider;

// What the pick-up, drop-off and delivery points share: the player's stay events
// fill the rescue meter, leaving empties it, and a point hidden by the quest
// manager is ready for the next quest. Each point keeps its own designer fields
// (`Particles`, `MapSprite`, `Once`, the counters, `StayTriggerFrameSkip`) and its
// `ExecuteFunction`, the step run when the meter is full; `kLowersBackDoor` says
// whether the full meter also lowers the truck's back door.
template <class Point>
class RescueMeterPoint : public Behaviour {
public:
    void OnTriggerStay(Collider& other) override {
        Point& point = self();
        if (!TargetVolume::IsPlayer(other) || point.Once) return;
        if (!TargetVolume::CountStayEvent(point.FrameRateCounter, point.PickUpDelayCounter,
                                          point.StayTriggerFrameSkip))
            return;
        point.ExecuteFunction();
        TargetVolume::FinishMeter(point.PickUpDelayCounter, Point::kLowersBackDoor);
        point.Once = true;
    }

    void OnTriggerExit(Collider& other) override {
        TargetVolume::PlayerLeft(other, self().FrameRateCounter, self().PickUpDelayCounter);
    }

    // Hidden by the quest manager: ready for the next quest.
    void OnDisable() override {
        Point& point = self();
        point.Once = false;
        point.PickUpDelayCounter = 0;
        point.FrameRateCounter = 0;
        Place::Show(point.Particles, true);
        Place::Show(point.MapSprite, true);
    }

private:
    Point& self() { return static_cast<Point&>(*this); }
};

}  // namespace fh
