// The intro: the real world's places, drawn only (no colliders, navigation or
// traffic, so the scene builds quickly), seen from one camera that a timeline
// carries over the farm, the country road and the city while titles come and go.
// A truck leaves the farm on the road the camera follows.
#include "content/BoxLook.h"
#include "content/intro/IntroScene.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/SceneNames.h"
#include "content/UiStyle.h"
#include "content/data/DataTables.h"
#include "content/intro/CameraTrack.h"
#include "content/level/LevelCameras.h"
#include "content/level/WorldLayout.h"
#include "content/level/WorldTable.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/Loading.h"
#include "story/CutsceneLoader.h"

namespace fh::content {

namespace {

using level::LevelWorld;

constexpr const char* kWorldTable = "world.json";
// The controls draw over the titles.
constexpr int kControlsOrder = 10;

// The places of the world the intro visits; an unknown name is an error line
// and the world's centre, so a changed world still shows an intro.
class Places {
public:
    explicit Places(LevelWorld world) : world_(std::move(world)) {}
    Vector3 operator()(const char* name, Vector3 offset = {}) const {
        level::Anchor a;
        if (!world_.Find(name, a)) {
            Debug::LogError(std::string("Intro: the world has no place \"") + name + "\"; the camera looks at its centre");
            return offset;
        }
        return a.position + offset;
    }

private:
    LevelWorld world_;
};

// Draws the world's pieces under `parent`; false (with an error line) when the
// world table cannot be read, and the intro then plays over the sky alone.
bool DrawWorld(Scene& scene, GameObject* parent, LevelWorld& places) {
    std::optional<std::string_view> text = data::Table(kWorldTable);
    if (!text) {
        Debug::LogError("Intro: the program was built without world.json; the intro shows no world");
        return false;
    }
    try {
        level::WorldLayout layout = level::WorldLayout::From(level::WorldTable::Parse(*text, kWorldTable));
        for (const level::WorldPiece& p : layout.pieces) {
            if (!p.drawn) continue;
            GameObject* go = scene.CreateGameObject(p.name, parent->transform());
            go->set_layer(p.layer);
            auto* look = go->AddComponent<Renderer>();
            look->set_mesh(p.mesh);
            look->set_material(Material{p.name, p.colour, {}});
        }
        places = layout.Places();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Intro: cannot lay out the world: ") + e.what());
        return false;
    }
}

void Box(GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = GameObject::Create(std::move(name), parent->transform());
    go->transform()->set_localPosition(centre);
    AddBoxLook(*go, size, color);
}

void CameraFlight(Scene& scene, GameObject* parent, PlayableDirector* timeline, const Places& at) {
    GameObject* cam = scene.CreateGameObject("IntroCamera", parent->transform());
    level::AddWorldCamera(*cam);
    auto* track = cam->AddComponent<CameraTrack>();
    track->director = timeline;
    // Down onto the farm, past the pens to the gate, along the road, over the city, up and away.
    track->AddKey({0, at("farm_yard", {140, 90, -150}), at("farm_barn")});
    track->AddKey({6, at("farm_yard", {45, 16, -45}), at("farm_pens")});
    track->AddKey({11, at("farm_gate", {25, 9, -22}), at("farm_gate", {60, 0, 0})});
    track->AddKey({17, at("road_junction", {-40, 14, -26}), at("road_junction", {60, 0, 0})});
    // Up over the roofs before the city: its tallest buildings stand over 40 m.
    track->AddKey({19.5, at("road_junction", {40, 85, -60}), at("city_square")});
    track->AddKey({22, at("city_square", {-150, 90, -170}), at("city_square")});
    track->AddKey({24, at("city_square", {-120, 110, -140}), at("city_square", {0, 10, 0})});
}

// A small truck driving out of the farm and along the road toward the city.
void Truck(Scene& scene, GameObject* parent, PlayableDirector* timeline, const Places& at) {
    GameObject* truck = scene.CreateGameObject("Truck", parent->transform());
    Box(truck, "Body", {2.2f, 1.2f, 5}, {0, 1.0f, -0.4f}, {0.85f, 0.2f, 0.15f, 1});
    Box(truck, "Cab", {2.1f, 1.3f, 1.8f}, {0, 2.1f, 1.4f}, {0.9f, 0.9f, 0.85f, 1});
    Box(truck, "Cargo", {2.0f, 1.0f, 2.6f}, {0, 2.0f, -1.4f}, {0.95f, 0.95f, 0.95f, 1});
    auto* drive = truck->AddComponent<CameraTrack>();
    drive->director = timeline;
    const Vector3 east{30, 0, 0};
    drive->AddKey({0, at("farm_yard"), at("farm_yard") + east});
    drive->AddKey({6, at("farm_yard"), at("farm_yard") + east});
    drive->AddKey({11, at("farm_gate", {10, 0, 0}), at("farm_gate") + east * 2});
    drive->AddKey({22, at("road_junction", {60, 0, 0}), at("road_junction") + east * 4});
}

struct Titles {
    Ref<Text> title, caption;
};

void TitleCanvas(GameObject* parent, PlayableDirector* timeline) {
    GameObject* canvas = GameObject::Create("TitleCanvas", parent->transform());
    ui::MakeCanvas(*canvas);
    Titles t;
    t.title = ui::AddText(canvas, "Title", "farmhaul", ui::At({0.5f, 1}, {0, -90}, {680, 110}), ui::kLogo);
    t.caption = ui::AddText(canvas, "Caption", "", ui::At({0.5f, 0}, {0, 60}, {680, 90}), {30, ui::kText});
    const std::pair<double, const char*> lines[] = {
        {2.5, "Animals are waiting on the farm"},
        {8, "Load them up at the pens"},
        {12.5, "Haul them down the country roads"},
        {18, "to markets, vets and zoos across the city"},
        {22, "Trucks, a big rig and a helicopter: the farm is yours"},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        std::string signal = "caption" + std::to_string(i);
        timeline->AddSignal(lines[i].first, signal);
        std::string line = lines[i].second;
        bool keepTitle = i == 0;
        timeline->BindSignal(signal, [t, line, keepTitle] {
            if (Text* c = t.caption.get()) c->set_text(line);
            if (Text* title = t.title.get(); title && !keepTitle) title->set_text("");
        });
    }
}

GameObject* Controls(Scene& scene, CutsceneLoader* loader) {
    GameObject* canvas = scene.CreateGameObject("IntroControls");
    ui::MakeCanvas(*canvas, kControlsOrder);
    Button* skip = ui::AddButton(canvas, "SkipButton", "Skip", ui::At({1, 0}, {-24, 24}, {180, 64}), ui::Look::Secondary);
    skip->Bind(loader, "SkipButtonFunction");
    skip->gameObject()->SetActive(false);
    loader->SkipButton = skip->gameObject();
    GameObject* screen = ui::AddImage(canvas, "Loader", ui::Fill(), ui::kPanel, false)->gameObject();
    ui::AddText(screen, "Title", "Loading...", ui::Centre({0, 40}, {600, 60}), ui::kTitle);
    auto* loading = screen->AddComponent<Loading>();
    loading->DefaultSceneIndex = scenes::kMenu;
    loading->LoadDefaultScene = true;
    loading->LoadingFiller = ui::AddBar(screen, "LoadingBar", ui::Centre({0, -30}, {560, 24}), ui::kGold);
    loader->Loader = screen;
    return canvas;
}

}  // namespace

void BuildIntroScene(Scene& scene) {
    auto* loader = scene.CreateGameObject("CutsceneLoader")->AddComponent<CutsceneLoader>();
    loader->LoadAfterTime = kIntroLength;
    // Hidden until the loader starts it: the timeline and the camera start then.
    GameObject* cutscene = scene.CreateGameObject("CutSceneObjects");
    cutscene->SetActive(false);
    loader->CutSceneObjects = cutscene;
    auto* timeline = cutscene->AddComponent<PlayableDirector>();
    timeline->set_duration(kIntroLength);
    timeline->set_wrapMode(PlayableDirector::WrapMode::Hold);
    loader->director = timeline;
    LevelWorld world;
    DrawWorld(scene, scene.CreateGameObject("World", cutscene->transform()), world);
    Places places(std::move(world));
    CameraFlight(scene, cutscene, timeline, places);
    Truck(scene, cutscene, timeline, places);
    TitleCanvas(cutscene, timeline);
    Controls(scene, loader);
}

}  // namespace fh::content
