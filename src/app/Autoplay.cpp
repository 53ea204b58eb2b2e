#include "app/Autoplay.h"

#include "content/startup/AdServiceObjects.h"
#include "content/startup/StartupScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/UI.h"

namespace fh::app {

namespace {
// A player reads the panel before answering.
constexpr double kReadingTime = 1.0;
}  // namespace

void Autoplay::Tick(Engine& engine) {
    if (engine.sceneActivations() != lookedUpAt_) LookUpScreens(engine);
    AnswerConsent(engine);
    CloseAd(engine);
    intro_.Tick(engine);
    menu_.Tick(engine);
    level_.Tick(engine);
    ramp_.Tick(engine);
}

void Autoplay::LookUpScreens(Engine& engine) {
    lookedUpAt_ = engine.sceneActivations();
    accept_ = UI::Find(content::kConsentAcceptPath);
    consentSeenAt_ = -1;
}

// A full-screen ad is closed with its close control once that is up; a rewarded one
// is watched until the reward came (the player chose it for the reward).
void Autoplay::CloseAd(Engine& engine) {
    const AdNetwork* ads = engine.GetService<AdNetwork>();
    std::optional<ShownAd> ad = ads ? ads->FullScreenAd() : std::nullopt;
    GameObject* close = ad ? UI::Find(content::kCloseAdPath) : nullptr;
    if (!close || !close->activeInHierarchy() || (ad->rewarded && !ad->rewardEarned)) {
        closeSeenAt_ = -1;
        return;
    }
    double now = engine.time().unscaledTime;
    if (closeSeenAt_ < 0) closeSeenAt_ = now;
    if (now - closeSeenAt_ < kReadingTime) return;
    Trace::Emit("autoplay", std::string("closes the ") + std::string(AdFormatName(ad->format)) + " ad");
    UI::Press(content::kCloseAdPath);
    closeSeenAt_ = -1;
}

void Autoplay::AnswerConsent(Engine& engine) {
    GameObject* accept = accept_.get();
    if (!accept) return;  // no consent screen in this scene
    if (!accept->activeInHierarchy()) {
        consentSeenAt_ = -1;
        return;
    }
    double now = engine.time().unscaledTime;
    if (consentSeenAt_ < 0) consentSeenAt_ = now;
    if (now - consentSeenAt_ < kReadingTime) return;
    Debug::Log("Autoplay: accepting the consent screen");
    UI::Press(content::kConsentAcceptPath);
    consentSeenAt_ = -1;
}

}  // namespace fh::app
