#include "common/TestTIME.h"

#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

bool TestTIME::Missing() {
    if (playableDirector) return false;
    if (!warned_) Debug::LogWarning("TestTIME \"" + HierarchyPath() + "\": no cutscene player to restart");
    warned_ = true;
    return true;
}

void TestTIME::Awake() { Missing(); }

void TestTIME::OnDisable() {
    // Still enabled and shown: the object is being destroyed (or its scene
    // unloaded), not hidden, and there is nothing to show again.
    if (enabled() && gameObject()->activeInHierarchy()) return;
    if (Missing()) return;
    playableDirector->set_time(0);
    playableDirector->Play();
}

}  // namespace fh
