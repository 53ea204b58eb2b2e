#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class PlayableDirector;

// The intro scene's controller: plays the designed intro, offers the skip control
// from the second run on, and goes on to the next scene through its loading
// screen when the intro's time is up or the player skips. It also puts the banner
// up and takes it down again late in a long intro.
class CutsceneLoader : public Behaviour {
public:
    // Seconds after start at which the banner is taken down, whatever the intro's length.
    static constexpr float kBannerHideTime = 137.4052f;

    CutsceneLoader();

    bool DeveloperOverride = false;      // carried by the scene; nothing reads it
    Ref<GameObject> Loader;              // its loading screen loads the next scene when shown
    Ref<GameObject> CutSceneObjects;     // the intro's content
    bool SkipPressed = false;
    float LoadAfterTime = 0;             // seconds after start at which the next scene loads
    Ref<PlayableDirector> director;      // the intro's timeline
    Ref<GameObject> SkipButton;

    // Shows the intro, the skip control on later runs, the banner, and schedules the load.
    void Start() override;

    void LoadNextScene();
    void LoadNextSceneaabanner();
    // Bound to the skip control.
    void SkipButtonFunction();
    // Bound: resume and pause the intro's timeline.
    void StartTimeline();
    void StopTimeline();
};

}  // namespace fh
