#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/LevelWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace fh {
class Button;
class Camera;
class CanvasGroup;
class GameManager;
class QuestManager;
}  // namespace fh

namespace fh::content::level {

// Where the route line and map components go, and what they are wired to. The
// level builds the objects; the navigation content adds its components to them.
struct LevelSceneParts {
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    // The route line builder's object: set GameManager.MapTarget to the builder.
    GameObject* routeLine = nullptr;
    // The map overlay's object; its children "PlayerLineRenderer" and "TruckLineRenderer"
    // (GameManager's fields of those names) are for its lines.
    GameObject* mapNavigation = nullptr;
    // The target marker's object.
    GameObject* mapPointer = nullptr;
    // The map screen's object: set GameManager.MapInterface to the map screen. Its
    // fields come from the rest of this record.
    GameObject* mapScreen = nullptr;
    GameObject* miniMap = nullptr;  // panels.miniMap (shown in the HUD)
    GameObject* bigMap = nullptr;   // panels.bigMap (hidden)
    Camera* miniMapView = nullptr;  // mapUI.miniMapView
    Camera* bigMapView = nullptr;   // mapUI.bigMapView
    GameObject* mapPlane = nullptr;  // mapUI.mapPlane
    Prefab playerIcon;               // mapUI.playerIcon; its first child is the outline
    std::vector<CanvasGroup*> canvasesToDisable;  // the HUD and the controls
    // The map's buttons, for the map screen's operations: the mini map opens the
    // big map, which closes and zooms by `zoomStep` of its camera's size.
    Button* openMapButton = nullptr;
    Button* closeMapButton = nullptr;
    Button* zoomInButton = nullptr;
    Button* zoomOutButton = nullptr;
    float zoomStep = 0;
};

// The outcome of a build. With errors the level was not built: the scene holds
// only a panel listing them (and a way back to the menu), and nothing starts.
struct LevelBuild {
    std::vector<std::string> errors;  // one line per fault, as also written to the log
    LevelSceneParts parts;
    bool ok() const { return errors.empty(); }
};

// Builds the level scene (scene 4) on a world already built into `scene`: the
// game controller with every playable object, its decoy, camera and control
// set; the quest manager with the quest list read from `questTable` (JSON text
// named `source` in error lines), each quest's markers placed at the world's
// anchors; the target volumes, loading scenes and cutscenes; the panels, HUD
// and the map screen's panels. The table and the finished scene are checked
// first and last; any fault is an error line (naming the quest and the field)
// and the level is refused.
// The story table (src/content/data/story.json unless `storyTable` is given) is
// read against the quest table, with its faults refused the same way.
LevelBuild BuildLevelScene(Scene& scene, const LevelWorld& world, std::string_view questTable,
                           std::string_view source = "quests.json",
                           std::optional<std::string_view> storyTable = std::nullopt);
// The same with the quest table built into the game (src/content/data/quests.json).
LevelBuild BuildLevelScene(Scene& scene, const LevelWorld& world);

// How scene 4 gets the parts others build.
struct LevelSceneHooks {
    // Builds the world's ground, roads and navigation mesh into the scene being
    // built and names its places. Without one the level is refused.
    std::function<void(Engine&, LevelWorld&)> buildWorld;
    // Adds the route line and map components to their objects (optional).
    std::function<void(const LevelSceneParts&)> addMapComponents;
};

// Registers scene 4 under its build index and name.
void RegisterLevelScene(Engine& engine, LevelSceneHooks hooks);

// The level the level scene plays when it is started without the menu: `level`,
// or without one the first level not finished yet (the stored "lvl").
void ChooseLevel(std::optional<int> level);
int FirstUnfinishedLevel();
// The number of levels of the built-in quest table; 0 when the table is unreadable.
int LevelCount();

}  // namespace fh::content::level
