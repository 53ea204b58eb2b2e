#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;

// A commercial break on a designer interval of scaled play time: a loading screen for
// one second, then the interstitial or, without one, a window that holds the game.
class InGameAdTimer : public Behaviour {
public:
    InGameAdTimer();

    static InGameAdTimer* Instance();

    float AdTime = 60;
    float AdTimePreset = 0;
    bool AdCalled = false;
    bool AlternateAd = false;
    Ref<GameObject> LoadingAdScreen;
    Ref<GameObject> NoAdWindow;
    Ref<GameObject> TapToContinueWindow;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ExecuteCommercialBreak();
    void CallSimpleAd();
    void NoAdToDisplayWindowBack();
    void TapToContinue();
    void ResetAdTimer();
    void CallCPAd();
};

}  // namespace fh
