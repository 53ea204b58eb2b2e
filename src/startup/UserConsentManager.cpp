/*
 * Takes a player from the consent question to the next scene through timed steps. Start either
 * shows the panel or, for a player who has answered, schedules LoadNextScene; a button press
 * stores the answer in Answer and schedules the same step. LoadNextScene starts the ad service and
 * schedules Loading, which switches scene.
 */
#include "startup/UserConsentManager.h"

#include "ads/AdService.h"
#include "common/Placement.h"
#include "common/SceneNames.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/os/OS.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

int ActiveIndex() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
}

}  // namespace

UserConsentManager::UserConsentManager() {
    Operation("OnClickYes", [this] { OnClickYes(); });
    Operation("OnClickNo", [this] { OnClickNo(); });
    Operation("LoadNextScene", [this] { LoadNextScene(); });
    Operation("Loading", [this] { Loading(); });
    Operation("OpenPrivacyPolicyLink", [this] { OpenPrivacyPolicyLink(); });
}

void UserConsentManager::Start() {
    if (ActiveIndex() != scenes::kConsent) {
        Place::Show(Background, false);
        return;
    }
    if (keys::TermsShown.Get() != 0) {
        Invoke("LoadNextScene", kReturningUserDelay);
        return;
    }
    if (!TermsPanel) Debug::LogError("UserConsentManager \"" + name() + "\": no TermsPanel to ask for consent");
    Place::Show(TermsPanel, true);
}

void UserConsentManager::OnClickYes() { Answer(1); }

void UserConsentManager::OnClickNo() { Answer(0); }

void UserConsentManager::Answer(int consent) {
    keys::userConsent.Set(consent);
    // Marks the question as answered for No as well, so it is not asked at the next start.
    keys::TermsShown.Set(1);
    Place::Show(TermsPanel, false);
    if (ActiveIndex() == scenes::kConsent) Invoke("LoadNextScene", kAnsweredDelay);
}

void UserConsentManager::LoadNextScene() {
    // From Start the switch comes after 4 + 5 = 9 seconds, from a button after 1 + 5 = 6.
    Invoke("Loading", kSceneLoadDelay);
    // The ad formats read the stored answer themselves when they request ads.
    AdService::initialize(true);
}

void UserConsentManager::Loading() { SceneManager::LoadScene(ActiveIndex() + 1); }

void UserConsentManager::OpenPrivacyPolicyLink() { OS::OpenURL(kPrivacyPolicyAddress); }

}  // namespace fh
