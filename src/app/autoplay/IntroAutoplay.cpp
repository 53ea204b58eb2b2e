/*
 * Polls the intro's skip button and loader after each frame and acts at most once per scene
 * activation: it presses skip once the button has been up for kReadingTime, or notes that the
 * loader came up first.
 */
#include "app/autoplay/IntroAutoplay.h"

#include "content/intro/IntroScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

namespace fh::app {

namespace {
// A player sees the button before pressing it.
constexpr double kReadingTime = 1.0;

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

void IntroAutoplay::LookUp(Engine& engine) {
    lookedUpAt_ = engine.sceneActivations();
    skip_ = UI::Find(content::kIntroSkipPath);
    loader_ = UI::Find(content::kIntroLoaderPath);
    skipSeenAt_ = -1;
    done_ = false;
}

void IntroAutoplay::Tick(Engine& engine) {
    if (engine.sceneActivations() != lookedUpAt_) LookUp(engine);
    if (!skip_ || done_) return;  // not the intro, or its part is played
    if (Shown(loader_)) {
        Trace::Emit("autoplay", "intro: watched to its end");
        done_ = true;
        return;
    }
    if (!Shown(skip_)) return;
    double now = engine.time().unscaledTime;
    if (skipSeenAt_ < 0) skipSeenAt_ = now;
    // A button first seen at 12.0 s is pressed in the first tick at 13.0 s or later.
    if (now - skipSeenAt_ < kReadingTime) return;
    Trace::Emit("autoplay", "intro: skips the intro");
    UI::Press(content::kIntroSkipPath);
    done_ = skipped_ = true;
}

}  // namespace fh::app
