#pragma once
#include "level/RescueMeterPoint.h"

namespace fh {

class Collider;

// The pick-up target: the vehicle that drives in is frozen while the rescue meter
// fills on its stay events; then the loading scene plays (quests 0 to 10) or the
// pick-up cutscene starts (quests 11 and above).
class AnimalPickUpPoint : public RescueMeterPoint<AnimalPickUpPoint> {
public:
    static constexpr bool kLowersBackDoor = true;

    AnimalPickUpPoint();

    Ref<GameObject> Particles;
    Ref<GameObject> MapSprite;
    Ref<GameObject> parking;
    bool Once = false;  // loading has started; the player is ignored until the point is hidden
    int PickUpDelayCounter = 0;
    int StayTriggerFrameSkip = 2;  // stay events skipped between meter steps
    int FrameRateCounter = 0;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the loading scene; bound by the scene content.
    void Activenextload();

private:
    friend class RescueMeterPoint<AnimalPickUpPoint>;

    void ExecuteFunction();
    void StartLoadingScene(int quest);
};

}  // namespace fh
