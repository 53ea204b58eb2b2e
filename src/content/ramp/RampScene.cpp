/*
 * Turns the ramp table into a playable scene or, on a fault, into a panel that lists what went
 * wrong. Reading, building and checking follow one another, and one RampAssembly carries the
 * scene, the controller and the collected faults through the builders. They work under a hidden
 * root, which is shown only when no fault was recorded. Both entry points fail through Refused, so
 * the log, the panel and the returned lines agree.
 */
#include "content/ramp/RampScene.h"

#include <exception>
#include <optional>
#include <utility>

#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/BoxLook.h"
#include "content/UiStyle.h"
#include "content/data/DataTables.h"
#include "content/level/TruckKit.h"
#include "content/ramp/RampParts.h"
#include "content/ramp/RampTable.h"
#include "content/sound/Music.h"
#include "content/sound/SceneSounds.h"
#include "level/GameplayMinutesTimer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "ramp/RampContentCheck.h"
#include "ramp/RampModeGameManager.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::content {

namespace ramp::detail {

// Without a parent the object goes under the root; if there is no root yet either, it lands at the
// top of the scene. Under the hidden root, `active` only decides whether it shows once the root
// does.
GameObject* RampAssembly::Obj(std::string name, GameObject* parent, bool active) {
    GameObject* under = parent ? parent : root;
    GameObject* go = scene.CreateGameObject(std::move(name), under ? under->transform() : nullptr);
    go->SetActive(active);
    return go;
}

// `centre` is relative to the parent, so the box follows when the parent is moved or turned
// afterwards, as AddRamp does with its ramps.
GameObject* Shape(RampAssembly& a, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = a.Obj(std::move(name), parent);
    go->transform()->set_localPosition(centre);
    AddBoxLook(*go, size, color);
    return go;
}

// Needs a.ramp. A wrong name is recorded instead of thrown, so one build reports every bad binding
// it reaches; the button comes back unbound, and the fault later refuses the scene.
Button* Bind(RampAssembly& a, Button* button, const char* operation) {
    if (!a.ramp->HasOperation(operation)) {
        a.faults.push_back(button->HierarchyPath() + ": bound to RampModeGameManager." + operation +
                           ", which does not exist");
        return button;
    }
    button->Bind(a.ramp, operation);
    return button;
}

}  // namespace ramp::detail

namespace {

using ramp::detail::RampAssembly;

constexpr const char* kRampTableFile = "ramps.json";
constexpr const char* kQuestTableFile = "quests.json";
// Limits the panel only: with 20 errors the title says 20, the panel shows the first 12 and the
// log has them all.
constexpr std::size_t kShownErrors = 12;

// The refused scene: its faults, and the way to the level. Nothing else is made.
void BuildRefusal(Scene& scene, const std::vector<std::string>& errors) {
    GameObject* canvas = ui::AddCanvas(scene, "ContentErrors");
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kPanel);
    constexpr float kTop = 24, kLine = 34, kMargin = 24;
    ui::AddText(canvas, "Title",
                "The stunt ramps could not be built (" + std::to_string(errors.size()) + " content errors)",
                ui::Band(kTop, kLine, kMargin), {28, ui::kGold, TextAnchor::MiddleLeft});
    // The first error line starts at 24 + 34 + 12 = 70 and the twelfth at 70 + 11 * 34 = 444.
    float y = kTop + kLine + 12;
    for (std::size_t i = 0; i < errors.size() && i < kShownErrors; ++i, y += kLine)
        ui::AddText(canvas, "Error" + std::to_string(i), errors[i], ui::Band(y, kLine, kMargin),
                    {18, ui::kText, TextAnchor::MiddleLeft});
    GameObject* loaderObject = ui::AddElement(canvas, "Loader", ui::Fill(), false);
    auto* loader = loaderObject->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kLevel;
    loader->LoadDefaultScene = true;
    // The click comes long after this function has returned, so the handler holds its own Ref and
    // tests that the loader still exists before showing it.
    Ref<GameObject> target(loaderObject);
    ui::AddButton(canvas, "BackButton", "Back to the farm", ui::At({0.5f, 0}, {0, 24}, {300, 64}))->AddListener([target] {
        if (GameObject* go = target.get()) go->SetActive(true);
    });
}

// `errors` is moved only in the last step, because the log, the panel and RefuseScene read it
// first. The result's controller stays null.
RampBuild Refused(Scene& scene, std::vector<std::string> errors) {
    for (const std::string& e : errors) Debug::LogError(e);
    BuildRefusal(scene, errors);
    RefuseScene({scenes::kRamp, scenes::kRampName, errors});
    RampBuild out;
    out.errors = std::move(errors);
    return out;
}

void BuildControllers(RampAssembly& a) {
    a.ramp = a.Obj("RampModeGameManager")->AddComponent<RampModeGameManager>();
    a.Obj("Economy")->AddComponent<EconomyManager>();
    // The run's play timer, kept across scenes; a later copy removes itself.
    a.scene.CreateGameObject("GameplayMinutesTimer")->AddComponent<GameplayMinutesTimer>();
}

void BuildSounds(RampAssembly& a) {
    sound::AddSoundManager(a.scene, a.root);
    sound::AddMusicPlayer(a.scene, a.root, sound::RampPlaylist());
    a.ramp->WinSound = sound::AddSoundOnShow(a.scene, a.root, "WinSound", sound::Sound::Win);
}

// The controllers come first, as the later steps write to a.ramp; the truck precedes the
// interface, whose controls take it as their target.
void Assemble(RampAssembly& a) {
    BuildControllers(a);
    ramp::detail::BuildCourses(a);
    ramp::detail::BuildTruck(a);
    ramp::detail::BuildInterface(a);
    BuildSounds(a);
}

}  // namespace

RampBuild BuildRampSceneFrom(Scene& scene, std::string_view rampTable, std::string_view source,
                             const std::vector<level::AnimalKind>& animals) {
    std::vector<std::string> errors;
    std::optional<ramp::RampTable> table = ramp::ReadRampTable(rampTable, source, animals, errors);
    // From here on the assembly refers to this local table, so it must not be used after this
    // function returns.
    if (!table) return Refused(scene, std::move(errors));
    // Made hidden: nothing wakes unless the whole scene passed its checks.
    RampAssembly a(scene, *table, animals);
    a.root = scene.CreateGameObject("Ramps");
    a.root->SetActive(false);
    try {
        Assemble(a);
    } catch (const std::exception& e) {
        a.faults.push_back(std::string("building the stunt ramps failed: ") + e.what());
    }
    // a.ramp is null if building threw before the controller was made. Otherwise the check runs
    // even after an exception, so its findings join the binding faults and the exception's
    // message.
    if (a.ramp)
        for (std::string& line : CheckRampContent(*a.ramp)) a.faults.push_back(std::move(line));
    if (!a.faults.empty()) {
        // Left hidden: whatever was made never wakes.
        return Refused(scene, std::move(a.faults));
    }
    a.root->SetActive(true);
    RampBuild out;
    out.controller = a.ramp;
    return out;
}

void BuildRampScene(Scene& scene) {
    std::vector<std::string> errors;
    std::optional<std::string_view> quests = data::Table(kQuestTableFile, errors);
    std::optional<std::string_view> ramps = data::Table(kRampTableFile, errors);
    // Tested after both lookups, so that two missing tables are reported together.
    if (!errors.empty()) {
        Refused(scene, std::move(errors));
        return;
    }
    std::optional<level::QuestTable> table = level::ReadQuestTable(*quests, kQuestTableFile, errors);
    if (!table || !table->animalKindsRead) {
        // The table can be read without its animal kinds and leave no error; without this line the
        // panel would announce 0 errors and give no reason.
        if (errors.empty()) errors.emplace_back("quests.json: no animal kinds for the decoy animals");
        Refused(scene, std::move(errors));
        return;
    }
    BuildRampSceneFrom(scene, *ramps, kRampTableFile, table->animalKinds);
}

}  // namespace fh::content
