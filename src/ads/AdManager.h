#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;
class Rigidbody;
class Text;

// The forced ad break of the level: after an interval of play taken once per process
// from the remote configuration, the vehicle freezes, a 3-2-1 countdown runs in real
// time and the interstitial is shown. The time left carries over to the next level scene.
class AdManager : public Behaviour {
public:
    static constexpr int kExecutionOrder = kPublisherOrder;

    AdManager();

    // Process-wide, reset with a new engine.
    static ProcessWide<float>& TimeToDisplayAd();
    static ProcessWide<float>& _TimeToDisplayAd();
    static ProcessWide<bool>& LoadTimer();
    static AdManager* Instance();

    bool AlternateAd = false;
    bool AdTimeStart = true;
    bool IsTimeOff = false;
    Ref<GameObject> WaitingForAdWindow;
    Ref<GameObject> NoAdToDisplayWindow;
    Ref<GameObject> TapToContinueWindow;
    Ref<GameObject> BGB;
    Ref<Text> timeText;
    float AdTime = 0;

    // What the level scene gives this controller: the remote interval, whether a
    // level controller exists, and the body of the object the player controls.
    std::function<float()> RemoteInterval;
    std::function<bool()> LevelControllerExists;
    std::function<Rigidbody*()> ActivePlayerBody;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CheckAdTime();
    void CallScreenAD();
    void TapToContinue();
    void NoAdsToDisplayBack();
    void setAdTimer(bool sett);
    void HideAllBanner();
    void ShowSmartBanner();
    void ShowRectBanner();

private:
    Sequence StartShowingAd();
    float Remote() const;
    void Freeze(bool frozen);
};

}  // namespace fh
