#pragma once
#include "content/level/StoryCutscenes.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace fh::test {

// A level opened on quest 0 plays its opening tour (30 s) before the level-start
// panel comes up; tests of play step through it with this.
inline constexpr int kOpeningTourFrames = 31 * 60;
inline bool OpeningTourOver() {
    GameObject* gameplay = UI::Find(content::level::detail::kGameplayRootPath);
    return !gameplay || gameplay->activeSelf();
}

}  // namespace fh::test
