// The story's cutscenes in the level: each quest's start cutscene, played when
// the farm owner walks into the start-cutscene volume (or for a frame when the
// job is chosen on the phone), and the vehicle entry volume's part, where the
// on-foot driver gets into the quest's vehicle.
#include "content/level/StoryCutscenes.h"

#include <string>

#include "content/UiStyle.h"
#include "content/intro/CameraTrack.h"
#include "content/level/LevelCameras.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "story/CUTscenDestroy.h"
#include "story/PlayableCharacterTrigger.h"
#include "story/Startingcutscen.h"
#include "story/VehicleEntryPoint.h"

namespace fh::content::level::detail {

namespace {

constexpr Vector3 kVolumeSize{6, 4, 6};
// The start-cutscene volume stands this far in front of the farm owner's start.
constexpr float kVolumeAhead = 8;
constexpr Color kStoryMarker{0.95f, 0.75f, 0.2f, 0.6f};
constexpr Color kEntryMarker{0.3f, 0.7f, 1.0f, 0.6f};
// The caption's last moment before the shots take over.
constexpr double kCaptionTime = 8;
// Once its cutscene is under way the volume goes: walked into, it has done its part.
constexpr double kVolumeOffTime = 1;

Vector3 Ahead(const Transform& t, float metres) { return t.position() + t.forward() * metres; }

// Over the farm, then the pick-up, then the drop-off: each place seen first from
// high up, then closer, so the player learns where the job goes.
void CameraMoves(CameraTrack& track, Vector3 farm, Vector3 pickUp, Vector3 dropOff) {
    const double end = PlayableCharacterTrigger::kCutsceneTime;
    track.AddKey({0, farm + Vector3{35, 28, -35}, farm});
    track.AddKey({9, farm + Vector3{14, 9, -16}, farm});
    track.AddKey({13, pickUp + Vector3{45, 40, -45}, pickUp});
    track.AddKey({24, pickUp + Vector3{-18, 10, -20}, pickUp});
    track.AddKey({29, dropOff + Vector3{45, 40, 45}, dropOff});
    track.AddKey({40, dropOff + Vector3{-16, 9, 20}, dropOff});
    track.AddKey({end, dropOff + Vector3{0, 55, 55}, dropOff});
}

// The quest's title over the first seconds of its cutscene.
void Caption(Assembly& a, GameObject* cutscene, PlayableDirector* timeline, const std::string& text) {
    GameObject* canvas = a.Obj("Canvas", cutscene);
    ui::MakeCanvas(*canvas);
    Ref<Text> caption = ui::AddText(canvas, "Caption", text, ui::At({0.5f, 1}, {0, -40}, {680, 90}), ui::kHeading);
    timeline->AddSignal(kCaptionTime, "captionOff");
    timeline->BindSignal("captionOff", [caption] {
        if (Text* t = caption.get()) t->set_text("");
    });
}

// The quest's start cutscene: a timeline as long as the hand-over, a camera it
// carries over the quest's places, drawn over play, and the quest's title.
void StartCutscene(Assembly& a, GameObject* record, JobStats& job, const QuestEntry& entry, Vector3 farm,
                   GameObject* volume) {
    GameObject* cutscene = a.Obj("Qaueststartcutscen", record, false);
    auto* timeline = cutscene->AddComponent<PlayableDirector>();
    timeline->set_duration(PlayableCharacterTrigger::kCutsceneTime);
    timeline->set_wrapMode(PlayableDirector::WrapMode::Hold);
    GameObject* cam = a.Obj("Camera", cutscene);
    AddWorldCamera(*cam, kCutsceneCameraDepth);
    cam->AddComponent<VirtualCamera>()->set_priority(kStoryCameraPriority);
    auto* track = cam->AddComponent<CameraTrack>();
    track->director = timeline;
    CameraMoves(*track, farm, a.Place(entry.markers.pickUp).position, a.Place(entry.markers.dropOff).position);
    Caption(a, cutscene, timeline, entry.title);
    timeline->AddSignal(kVolumeOffTime, "volumeOff");
    timeline->BindSignal("volumeOff", [shown = Ref<GameObject>(volume)] {
        if (GameObject* go = shown.get()) go->SetActive(false);
    });
    // What the scene records about it: its length, and the game's screen it gives back to.
    cutscene->AddComponent<CUTscenDestroy>()->CutscendestroyTime = PlayableCharacterTrigger::kCutsceneTime;
    cutscene->AddComponent<Startingcutscen>()->maingame = GameplayRoot(a);
    job.Qaueststartcutscen = cutscene;
}

GameObject* Marker(Assembly& a, GameObject* volume, Color color) {
    return Shape(a, volume, "Particles", {0.5f, 10, 0.5f}, {0, 5, 0}, color);
}

// One volume serves every quest that opens on foot: its trigger plays the
// current quest's cutscene, and the level-start panel shows it (armed again)
// for such a quest.
GameObject* StartCutsceneVolume(Assembly& a, GameObject* story) {
    const Transform& start = *a.game->StartingTransform->transform();
    GameObject* volume = a.Obj("StartCutsceneVolume", story, false);
    volume->transform()->SetPositionAndRotation(Ahead(start, kVolumeAhead), start.rotation());
    auto* box = volume->AddComponent<BoxCollider>();
    box->set_size(kVolumeSize);
    box->set_center({0, kVolumeSize.y / 2, 0});
    box->set_isTrigger(true);
    auto* trigger = volume->AddComponent<PlayableCharacterTrigger>();
    trigger->Particles = Marker(a, volume, kStoryMarker);
    return volume;
}

// The quest manager's entry volume (moved to each quest's marker) gets its part,
// a marker and a map icon.
void VehicleEntry(Assembly& a) {
    GameObject* volume = a.quests->VehicleEntryPoint.get();
    auto* entry = volume->AddComponent<VehicleEntryPoint>();
    entry->Particles = Marker(a, volume, kEntryMarker);
    GameObject* icon = Shape(a, volume, "MapSprite", {12, 0.1f, 12}, {0, 0.2f, 0}, kEntryMarker);
    icon->set_layer(kMapLayer);
    entry->MapSprite = icon;
}

}  // namespace

void BuildStoryCutscenes(Assembly& a) {
    GameObject* story = a.Obj("Story");
    GameObject* volume = StartCutsceneVolume(a, story);
    const Vector3 farm = a.game->StartingTransform->transform()->position();
    const auto& jobs = a.quests->Jobs;
    for (std::size_t i = 0; i < jobs.size() && i < a.table.quests.size(); ++i) {
        JobStats* job = jobs[i].get();
        StartCutscene(a, job->gameObject(), *job, a.table.quests[i], farm, volume);
        job->StartCutsceneVolume = volume;
    }
    VehicleEntry(a);
}

}  // namespace fh::content::level::detail
