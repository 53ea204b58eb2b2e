#pragma once
#include "level/RescueMeterPoint.h"

namespace fh {

class Collider;

// The drop-off target, also used as the return point: the vehicle is frozen while
// the rescue meter fills; then the unloading scene plays (quests 0 to 10) or the
// completion starts at once (quests 11 and above).
class AnimalDropOffPoint : public RescueMeterPoint<AnimalDropOffPoint> {
public:
    static constexpr bool kLowersBackDoor = true;

    AnimalDropOffPoint();

    Ref<GameObject> Particles;
    Ref<GameObject> MapSprite;
    bool Once = false;  // unloading has started; the player is ignored until the point is hidden
    int PickUpDelayCounter = 0;
    int StayTriggerFrameSkip = 2;
    int FrameRateCounter = 0;
    Ref<GameObject> parking;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the unloading scene; bound by the scene content.
    void Activenextload();

private:
    friend class RescueMeterPoint<AnimalDropOffPoint>;

    void ExecuteFunction();
    void StartUnloadingScene(int quest);
    void CompleteAtOnce();
};

}  // namespace fh
