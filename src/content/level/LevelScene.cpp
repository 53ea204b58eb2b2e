/*
 * Turns a quest table, a story table and a prepared world into a running level, or into a panel
 * that lists what is wrong. Tables and anchors are checked before anything is made; the level is
 * then assembled under an inactive root, checked again, and activated last. Each stage adds its
 * faults to a list of strings, and a single entry is enough to refuse the level. Registration ties
 * this to the engine, building the world first and adding the map components only after a
 * successful build.
 */
#include "content/level/LevelScene.h"

#include <exception>
#include <string>
#include <utility>

#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/UiStyle.h"
#include "content/data/DataTables.h"
#include "content/level/LevelParts.h"
#include "content/level/QuestTable.h"
#include "content/level/StoryCutscenes.h"
#include "content/level/StoryDialogue.h"
#include "content/level/StoryTable.h"
#include "level/GameManager.h"
#include "level/LevelSelection.h"
#include "level/QuestContentCheck.h"
#include "level/QuestManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh::content::level {

namespace {

constexpr const char* kQuestTableFile = "quests.json";
constexpr const char* kStoryTableFile = "story.json";
// Lines of the refusal panel; the log has them all.
constexpr std::size_t kShownErrors = 12;

// Places the scene itself puts things at, whatever the quests say.
constexpr const char* kSceneAnchors[] = {
    "spawn_owner",   "spawn_driver_0", "spawn_driver_1", "spawn_driver_2", "spawn_truck_0",    "spawn_truck_1",
    "spawn_truck_2", "spawn_truck_3",  "spawn_bigtruck", "spawn_helicopter", "farm_pens",
};

// Adds one line per missing name instead of stopping at the first, so a single run reports every
// gap in the world.
void CheckSceneAnchors(const LevelWorld& world, std::vector<std::string>& errors) {
    Anchor unused;
    for (const char* name : kSceneAnchors)
        if (!world.Find(name, unused)) errors.push_back("world: no anchor \"" + std::string(name) + "\" (the level puts its players there)");
}

// The refused scene: the faults, and a way back to the menu. Nothing else is made.
void BuildRefusal(Scene& scene, const std::vector<std::string>& errors) {
    // The canvas is created on the scene itself, not under the level's root, so it shows while a
    // failed level stays hidden.
    GameObject* canvas = ui::AddCanvas(scene, "ContentErrors");
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kPanel);
    constexpr float kTop = 24, kLine = 34, kMargin = 24;
    auto text = [&](std::string name, std::string value, float fromTop, ui::TextStyle style) {
        ui::AddText(canvas, std::move(name), std::move(value), ui::Band(fromTop, kLine, kMargin), style);
    };
    text("Title", "The level could not be built (" + std::to_string(errors.size()) + " content errors)", kTop,
         {28, ui::kGold, TextAnchor::MiddleLeft});
    const ui::TextStyle line{18, ui::kText, TextAnchor::MiddleLeft};
    // The first error sits at 24 + 34 + 12 = 70 and each later one 34 lower. The variable outlives
    // the loop because the closing row uses it: with 15 errors, twelve rows end at 444 and "and 3
    // more" goes at 478.
    float y = kTop + kLine + 12;
    for (std::size_t i = 0; i < errors.size() && i < kShownErrors; ++i, y += kLine)
        text("Error" + std::to_string(i), errors[i], y, line);
    if (errors.size() > kShownErrors)
        text("More", "and " + std::to_string(errors.size() - kShownErrors) + " more", y,
             {18, ui::kTextMuted, TextAnchor::MiddleLeft});
    // Made inactive with its fields set up front; the button only has to activate it to start the
    // way back to the menu.
    GameObject* loaderObject = ui::AddElement(canvas, "Loader", ui::Fill(), false);
    auto* loader = loaderObject->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kMenu;
    loader->LoadDefaultScene = true;
    Button* back = ui::AddButton(canvas, "BackButton", "Back to the menu", ui::At({0.5f, 0}, {0, 24}, {300, 64}));
    // The listener outlives this function, so it captures a handle by value and tests it before
    // use, in case the loader object is gone by the time of a click.
    Ref<GameObject> target(loaderObject);
    back->AddListener([target] {
        if (GameObject* go = target.get()) go->SetActive(true);
    });
}

// With `logged` set, the errors are taken as already written and are not logged twice.
LevelBuild Refused(Scene& scene, std::vector<std::string> errors, bool logged) {
    if (!logged)
        for (const std::string& e : errors) Debug::LogError(e);
    // The panel has to read the errors before they are moved into the result.
    BuildRefusal(scene, errors);
    LevelBuild out;
    out.errors = std::move(errors);
    return out;
}

// The controllers first: the parts fill in their designer fields.
void BuildControllers(detail::Assembly& a) {
    // These pointers must be set before any other part is built: the quest builder, for one,
    // writes straight through both of them.
    a.game = a.Obj("GameManager")->AddComponent<GameManager>();
    a.quests = a.Obj("QuestManager")->AddComponent<QuestManager>();
    a.Obj("Economy")->AddComponent<EconomyManager>();
    a.Obj("Markers");
    a.parts.game = a.game;
    a.parts.quests = a.quests;
}

// The finished scene against the rules its components rely on; each fault was written to the log.
std::vector<std::string> CheckBuiltScene(const detail::Assembly& a) {
    // Starts from the faults noted during assembly, and the three checks append to the same list,
    // so an empty result means that both assembly and checks passed.
    std::vector<std::string> lines = a.faults;
    for (const std::string& f : a.faults) Debug::LogError(f);
    QuestContent::CheckQuestManager(*a.quests, &lines);
    QuestContent::CheckGameController(*a.quests, *a.game, &lines);
    QuestContent::CheckSceneEnds(*a.quests, &lines);
    return lines;
}

LevelBuild Assemble(Scene& scene, const LevelWorld& world, const QuestTable& table, const StoryTable& story) {
    detail::Assembly a(scene, world, table);
    // Hidden while it is made: nothing in it wakes unless the checks pass.
    a.root = scene.CreateGameObject("Level");
    a.root->SetActive(false);
    BuildControllers(a);
    detail::BuildPlayers(a);
    detail::BuildInterface(a);
    detail::BuildQuests(a);
    detail::BuildStory(a, story);
    detail::BuildStoryCutscenes(a);
    detail::BuildStoryTutorial(a);
    detail::BuildMapSlots(a);
    detail::BuildSounds(a);
    detail::BuildRoadRules(a);
    detail::BuildLooks(a);
    detail::BuildEnemies(a);
    detail::BuildFarmLife(a);
    detail::BuildCheckpoints(a);
    // The phone before the openings are settled: a phone quest needs a call that can be answered.
    detail::BuildStoryPhone(a);
    detail::SettleStoryOpenings(a);
    LevelBuild out;
    out.errors = CheckBuiltScene(a);
    if (!out.ok()) {
        // Returns with the root still inactive and `parts` at its defaults, so callers must test
        // ok() before using them.
        BuildRefusal(scene, out.errors);
        return out;
    }
    // Activated only now, when the components have their fields and references filled in.
    a.root->SetActive(true);
    out.parts = a.parts;
    return out;
}

std::optional<QuestTable> ReadBuiltInTable(std::vector<std::string>& errors) {
    std::optional<std::string_view> text = data::Table(kQuestTableFile, errors);
    if (!text) return std::nullopt;
    return ReadQuestTable(*text, kQuestTableFile, errors);
}

// The story goes with the quests it tells: read only against a sound quest table.
std::optional<StoryTable> ReadStory(std::optional<std::string_view> storyTable, const QuestTable& quests,
                                    std::vector<std::string>& errors) {
    // A table passed in replaces the built-in one, but its error lines still carry the built-in
    // file's name.
    if (!storyTable) storyTable = data::Table(kStoryTableFile, errors);
    if (!storyTable) return std::nullopt;
    return ReadStoryTable(*storyTable, kStoryTableFile, quests, errors);
}

}  // namespace

LevelBuild BuildLevelScene(Scene& scene, const LevelWorld& world, std::string_view questTable, std::string_view source,
                           std::optional<std::string_view> storyTable) {
    std::vector<std::string> errors;
    // The table checks and the anchor check both run before the first return, so their faults are
    // reported together. Dereferencing `table` and `story` further down relies on the readers
    // leaving an error whenever they return nothing.
    std::optional<QuestTable> table = ReadQuestTable(questTable, source, errors);
    if (table) CheckQuestTable(*table, world, source, errors);
    CheckSceneAnchors(world, errors);
    if (!errors.empty()) return Refused(scene, std::move(errors), false);
    std::optional<StoryTable> story = ReadStory(storyTable, *table, errors);
    if (!errors.empty()) return Refused(scene, std::move(errors), false);
    try {
        return Assemble(scene, world, *table, *story);
    } catch (const std::exception& e) {
        // Left hidden: whatever was made before the failure never wakes.
        return Refused(scene, {std::string("building the level failed: ") + e.what()}, false);
    }
}

LevelBuild BuildLevelScene(Scene& scene, const LevelWorld& world) {
    std::vector<std::string> errors;
    std::optional<std::string_view> text = data::Table(kQuestTableFile, errors);
    if (!text) return Refused(scene, errors, false);
    // No story table is passed, so the built-in one is read.
    return BuildLevelScene(scene, world, *text, kQuestTableFile);
}

void RegisterLevelScene(Engine& engine, LevelSceneHooks hooks) {
    // The hooks are captured by copy, since the scene may be built long after the caller's own
    // copy is gone.
    engine.RegisterScene(scenes::kLevel, scenes::kLevelName, [hooks](Scene& scene) {
        LevelBuild build;
        // Calling an empty std::function throws, and no handler here would catch it, so a missing
        // world builder becomes an ordinary refusal.
        if (!hooks.buildWorld) {
            build = Refused(scene, {"the level scene has no world builder: no ground, roads or places to play on"},
                            false);
        } else {
            LevelWorld world;
            // The world must be filled in first, as the level looks up its anchors in it.
            hooks.buildWorld(Engine::Get(), world);
            build = BuildLevelScene(scene, world);
        }
        if (!build.ok()) {
            RefuseScene({scenes::kLevel, scenes::kLevelName, build.errors});
            return;
        }
        if (hooks.addMapComponents) hooks.addMapComponents(build.parts);
    });
}

// Presence decides, not the value: an explicit level 0 is kept, and only an absent one falls back
// to the stored level.
void ChooseLevel(std::optional<int> level) { LevelSelection::set_currentlevel(level.value_or(FirstUnfinishedLevel())); }

int FirstUnfinishedLevel() { return keys::lvl.Get(); }

int LevelCount() {
    std::vector<std::string> errors;
    std::optional<QuestTable> table = ReadBuiltInTable(errors);
    // A table that was read but left any error also counts as 0. The checks against a world are
    // not made here, so a nonzero count does not promise that the level will build.
    return table && errors.empty() ? static_cast<int>(table->quests.size()) : 0;
}

}  // namespace fh::content::level
