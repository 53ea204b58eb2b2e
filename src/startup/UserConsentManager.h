#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace fh {

// The consent screen of the first scene: asks once per installation, records the
// answer, starts the ad service and moves on to the next scene. Placed in any other
// scene it only records answers and opens the privacy policy.
class UserConsentManager : public Behaviour {
public:
    static constexpr float kReturningUserDelay = 4.0f;  // no panel: straight on
    static constexpr float kAnsweredDelay = 1.0f;       // after a button press
    static constexpr float kSceneLoadDelay = 5.0f;      // ad service start to scene switch
    static constexpr const char* kPrivacyPolicyAddress = "https://farmhaul.example/privacy-policy";

    UserConsentManager();

    Ref<GameObject> TermsPanel;
    Ref<GameObject> PrivacyButton;
    Ref<GameObject> Background;
    std::string PrivacyPolicyLink;  // kept for the scene data; the address opened is fixed

    void Start() override;

    void OnClickYes();
    void OnClickNo();
    void LoadNextScene();
    void Loading();
    void OpenPrivacyPolicyLink();

private:
    void Answer(int consent);
};

}  // namespace fh
