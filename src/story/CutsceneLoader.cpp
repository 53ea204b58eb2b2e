/*
 * Runs the intro scene on timers set in Start and ends it by showing the loader object. The timed
 * end and the skip control both lead there, and SkipPressed keeps the timed one from acting after
 * a skip. The timeline's pause and resume work apart from these timers, so a paused intro still
 * ends on time.
 */
#include "story/CutsceneLoader.h"

#include "ads/AdService.h"
#include "common/Placement.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "startup/StoredKeys.h"

namespace fh {

CutsceneLoader::CutsceneLoader() {
    Operation("LoadNextScene", [this] { LoadNextScene(); });
    Operation("LoadNextSceneaabanner", [this] { LoadNextSceneaabanner(); });
    Operation("SkipButtonFunction", [this] { SkipButtonFunction(); });
    Operation("StartTimeline", [this] { StartTimeline(); });
    Operation("StopTimeline", [this] { StopTimeline(); });
}

void CutsceneLoader::Start() {
    Place::Show(CutSceneObjects, true);
    // The first run sees the whole intro; from then on it may be skipped.
    if (keys::CutScenePlayed.Get() != 0)
        Place::Show(SkipButton, true);
    else
        keys::CutScenePlayed.Set(1);
    AdService::ShowSmartBanner();
    // Both delays count from here, so with a LoadAfterTime under about 137 s the load step comes
    // before the banner step.
    Invoke("LoadNextScene", LoadAfterTime);
    Invoke("LoadNextSceneaabanner", kBannerHideTime);
}

void CutsceneLoader::LoadNextScene() {
    if (SkipPressed) return;  // the skip has loaded it already
    Place::Show(Loader, true);
    AdService::ShowSmartBanner();
}

void CutsceneLoader::LoadNextSceneaabanner() { AdService::HideBanner(); }

void CutsceneLoader::SkipButtonFunction() {
    SkipPressed = true;
    Place::Show(Loader, true);
    Place::Show(CutSceneObjects, false);
}

void CutsceneLoader::StartTimeline() {
    PlayableDirector* timeline = director.get();
    if (!timeline) {
        Debug::LogError(HierarchyPath() + ": CutsceneLoader.director is not set; the intro cannot resume");
        return;
    }
    // The time is written back unchanged, so the intro goes on from where it was paused.
    timeline->set_time(timeline->time());
    timeline->set_rootSpeed(1);
}

void CutsceneLoader::StopTimeline() {
    PlayableDirector* timeline = director.get();
    if (!timeline) {
        Debug::LogError(HierarchyPath() + ": CutsceneLoader.director is not set; the intro cannot pause");
        return;
    }
    // Speed 0 holds the timeline at its current time, which StartTimeline relies on.
    timeline->set_rootSpeed(0);
}

}  // namespace fh
