// The opening tour of the level: the first time the level opens on quest 0, six
// camera shots over the farm and the city explain the game in captions before
// the level-start panel comes up. The tour's cameras are virtual cameras of one
// rig, so each new shot blends in from the last.
#include <string>
#include <utility>

#include "content/UiStyle.h"
#include "content/level/LevelCameras.h"
#include "content/level/StoryCutscenes.h"
#include "level/GameManager.h"
#include "level/LevelSelection.h"
#include "level/QuestManager.h"
#include "platform/animation/PlayableDirector.h"
// The rig holds its live camera by handle, which needs the full class.
#include "platform/animation/VirtualCamera.h"
#include "platform/animation/CameraRig.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "story/Startingtaturial.h"

namespace fh::content::level::detail {

namespace {

constexpr float kBlendTime = 2.0f;
// The tour's timeline only starts it, at its first moment.
constexpr double kTourStart = 0;

struct Shot {
    const char* place;  // an anchor of the world
    Vector3 from;       // the camera, from the place
    Vector3 lookAt;     // the point looked at, from the place
    const char* caption;
};

// What the game is about, one thing a shot.
constexpr Shot kShots[] = {
    {"farm_yard", {60, 40, -60}, {}, "This is your farm: the animals live here and the trucks wait in the yard"},
    {"spawn_truck_1", {-14, 6, -16}, {}, "Drive with the pedals and the wheel; the helicopter flies on its sticks"},
    {"road_junction", {-30, 25, -30}, {40, 0, 0}, "Follow the route line: it always leads to your next stop"},
    {"farm_pens", {18, 9, -20}, {}, "Pick the animals up at the marker and carry them where the job says"},
    {"city_square", {-90, 50, -90}, {}, "Mind the traffic in the city: lights, speed checks and crossings"},
    {"spawn_owner", {10, 5, 12}, {}, "When the phone rings, answer it: new jobs come by call"},
};

// The tour switches on cameras 1 to 5 after the one on screen as it starts.
static_assert(std::size(kShots) == Startingtaturial::kLastShot + 1, "a camera and a caption for every shot of the tour");

// The place's position; a place the world does not have is a warning and the
// farm owner's start, so the tour still plays.
Vector3 PlaceOf(Assembly& a, const char* name) {
    Anchor anchor;
    if (a.world.Find(name, anchor)) return anchor.position;
    Debug::LogWarning(std::string("Level: the opening tour's place \"") + name +
                      "\" is not in the world; its shot looks at the farm owner's start");
    return a.game->StartingTransform->transform()->position();
}

// The quest the level opens on, as the quest manager works it out from the level.
int OpeningQuest(const Assembly& a) {
    int count = static_cast<int>(a.quests->Jobs.size());
    int level = LevelSelection::currentlevel();
    if (count == 0 || level < 0) return 0;
    return level % count;
}

void TourCameras(Assembly& a, GameObject* tour, Startingtaturial& tutorial) {
    GameObject* rigObject = a.Obj("TourCamera", tour);
    AddWorldCamera(*rigObject, kCutsceneCameraDepth);
    rigObject->AddComponent<CameraRig>()->set_defaultBlendTime(kBlendTime);
    for (std::size_t i = 0; i < std::size(kShots); ++i) {
        const Shot& shot = kShots[i];
        Vector3 place = PlaceOf(a, shot.place);
        GameObject* cam = a.Obj("CAM" + std::to_string(i), tour, i == 0);
        cam->transform()->SetPositionAndRotation(place + shot.from, Quaternion::LookRotation(shot.lookAt - shot.from));
        cam->AddComponent<VirtualCamera>()->set_priority(kStoryCameraPriority);
        tutorial.CAM.push_back(cam);
        tutorial.CutsceneSubtitle.push_back(shot.caption);
    }
}

// The caption box low on the screen, on a canvas of the tour's own so it goes with it.
void Captions(Assembly& a, GameObject* tour, Startingtaturial& tutorial) {
    GameObject* canvas = a.Obj("TourCanvas", tour);
    ui::MakeCanvas(*canvas);
    GameObject* box = ui::AddImage(canvas, "CutsceneSubtitleBox", ui::At({0.5f, 0}, {0, 40}, {680, 120}),
                                   {0, 0, 0, 0.7f})
                          ->gameObject();
    tutorial.CutsceneSubtitleBox = box;
    // Shot 0 is on screen as the tour starts.
    tutorial.CutsceneSubtitleText = ui::AddText(box, "CutsceneSubtitleText", tutorial.CutsceneSubtitle.front(),
                                                ui::Fill(12), ui::kBody);
}

}  // namespace

GameObject* GameplayRoot(const Assembly& a) {
    GameObject* panel = a.quests->startpannel.get();
    Transform* parent = panel ? panel->transform()->parent() : nullptr;
    GameObject* root = parent ? parent->gameObject() : nullptr;
    return root && root->name() == "Gmeplay" ? root : nullptr;
}

void BuildStoryTutorial(Assembly& a) {
    GameObject* gameplay = GameplayRoot(a);
    if (!gameplay) {
        a.faults.push_back("Level: the level-start panel is not under the gameplay root \"Gmeplay\"; the opening tour "
                           "could not hold it back");
        return;
    }
    GameObject* story = a.Obj("Tutorial");
    GameObject* tourObject = a.Obj("Startingtaturial", story);
    auto* tutorial = tourObject->AddComponent<Startingtaturial>();
    const bool plays = OpeningQuest(a) == 0;
    GameObject* tour = a.Obj("taturioal", story, plays);
    tutorial->taturioal = tour;
    tutorial->Gmeplay = gameplay;
    tutorial->ENV = a.game->ENV;
    TourCameras(a, tour, *tutorial);
    Captions(a, tour, *tutorial);
    // The tour's timeline starts the tour as the level opens; the tour shows the gameplay root at its end.
    auto* timeline = tour->AddComponent<PlayableDirector>();
    timeline->set_duration(Startingtaturial::kShotSeconds * Startingtaturial::kLastShot);
    timeline->set_playOnAwake(true);
    timeline->AddSignal(kTourStart, "StartTour");
    timeline->BindSignal("StartTour", tutorial, "StartTour");
    gameplay->SetActive(!plays);
}

}  // namespace fh::content::level::detail
