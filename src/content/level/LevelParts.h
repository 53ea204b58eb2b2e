#pragma once
#include "common/Layers.h"
#include <string>
#include <string_view>

#include "content/level/LevelScene.h"
#include "content/level/QuestTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh {
class Behaviour;
class Button;
}  // namespace fh

// The pieces of the level scene's build, shared by its parts (players, interface,
// quests). Not for use outside src/content/level.
namespace fh::content::level::detail {

// Layers of the level's own objects. The map cameras see only the map layer.
inline constexpr int kMapLayer = layers::kMap;
inline constexpr int kUiLayer = layers::kUi;

// Camera draw order: the player's chase cameras, then the loading scenes' and
// the cutscenes' own cameras over them.
inline constexpr float kSceneCameraDepth = 10;
inline constexpr float kCutsceneCameraDepth = 20;

// One build: the scene, the world's places, the checked table, and the two
// controllers whose designer fields the parts fill in. Every object is made
// under `root`, which stays hidden until the finished scene has passed its checks.
struct Assembly {
    Assembly(Scene& s, const LevelWorld& w, const QuestTable& t) : scene(s), world(w), table(t) {}

    Scene& scene;
    const LevelWorld& world;
    const QuestTable& table;
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    LevelSceneParts parts;
    AudioClipPtr passSound;  // an animal passing a counting volume
    std::vector<std::string> faults;  // found while building (a control bound to nothing)

    // A new object under `parent` (under root when null), shown or hidden.
    GameObject* Obj(std::string name, GameObject* parent = nullptr, bool active = true);
    // The same, put at a place of the world.
    GameObject* At(std::string name, GameObject* parent, const MarkerPlace& place, bool active = true);
    // A marker or an anchor in the world; both were checked to exist before the build.
    MarkerPlace Place(const MarkerAt& marker) const;
    MarkerPlace AnchorPlace(std::string_view anchor) const;
};

// A coloured box drawn on a child of `parent`, centred at `centre` in the parent's
// frame: the procedural look of vehicles, animals and props.
GameObject* Shape(Assembly& a, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color);

// Binds a click of `button` to `target`'s `operation`; an operation that does
// not exist is a fault of the build (the level is refused). Returns `button`.
Button* Bind(Assembly& a, Button* button, Behaviour* target, const char* operation);

// The parts, in the order the build runs them.
void BuildPlayers(Assembly& a);    // playable objects, decoys, cameras, control sets, carried animals
void BuildInterface(Assembly& a);  // HUD, panels, pop-ups, windows, map panels, loader
void BuildQuests(Assembly& a);     // target volumes, quest records, loading scenes, cutscenes
void BuildMapSlots(Assembly& a);   // the objects the route line and map components go on
void BuildSounds(Assembly& a);     // music, engines, rotors, footsteps, button clicks
// Traffic lights, speed checks, barriers, road notices and turn arrows, with their screen parts.
void BuildRoadRules(Assembly& a);
void BuildLooks(Assembly& a);      // the looks chosen in the menu on the vehicles (after the rotors)
// The armed groups beside some quests' targets (enemies.json), with their keepers.
void BuildEnemies(Assembly& a);
// The phone's call, ring, caller's words and jobs board (jobs.json), on the story screens.
void BuildStoryPhone(Assembly& a);
// The forced ad break's controller and windows, on the level's canvas.
void BuildAdBreaks(Assembly& a);
// The farm's bull with its stick near it, and the farm owner's web throw with its button.
void BuildFarmLife(Assembly& a);
// The fail volumes, the checkpoint chain with its pick-ups, and the small timed props.
void BuildCheckpoints(Assembly& a);
// The control sets of the playable objects, under the screen's control root.
void BuildControlSets(Assembly& a, GameObject* allControls);
// The on-screen driving kit of each control set (sticks, pedals, buttons), shown
// for the kind of player that is active.
void BuildControlKits(Assembly& a);

}  // namespace fh::content::level::detail
