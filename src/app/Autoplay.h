#pragma once
#include <cstdint>

#include "app/autoplay/IntroAutoplay.h"
#include "app/autoplay/LevelAutoplay.h"
#include "app/autoplay/MenuAutoplay.h"
#include "app/autoplay/RampAutoplay.h"
#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
}  // namespace fh

namespace fh::app {

// The built-in player of --autoplay: between frames it looks at what is on screen
// and presses what a player would, through the same buttons. It looks a screen's
// answer button up once per scene, and then only watches it while it exists.
class Autoplay {
public:
    // After each frame.
    void Tick(Engine& engine);
    // The level is left for the menu after every this many quests completed.
    static constexpr int kQuestsPerVisit = 2;
    // The stunt ramps are left for the level after this many courses passed.
    static constexpr int kCoursesPerVisit = 3;

    // Quests of the level and ramp courses it could not finish in time, and menu visits it could not leave.
    int stuck() const { return level_.stuckQuests() + menu_.stuckVisits() + ramp_.stuckCourses(); }

private:
    void LookUpScreens(Engine& engine);
    void AnswerConsent(Engine& engine);
    void CloseAd(Engine& engine);

    uint64_t lookedUpAt_ = 0;    // the scene activation the buttons were looked up in
    Ref<GameObject> accept_;     // the consent screen's accept button, while it exists
    double consentSeenAt_ = -1;  // unscaled time the consent panel was first seen up
    double closeSeenAt_ = -1;    // unscaled time a full-screen ad's close control was first seen
    IntroAutoplay intro_;
    MenuAutoplay menu_;
    LevelAutoplay level_{kQuestsPerVisit};
    RampAutoplay ramp_{kCoursesPerVisit};
};

}  // namespace fh::app
