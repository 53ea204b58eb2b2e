/*
 * Builds the menu scene from the shop table and the level count, or puts up a screen of errors in
 * its place. The table is read and checked first, then the window groups fill a hidden root, and
 * the root is shown only if no fault was recorded. Failures at each stage go through Refused,
 * which logs them, draws them and hands them back to the caller.
 */
#include "content/menu/MenuScene.h"

#include <exception>
#include <optional>
#include <utility>

#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/UiStyle.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "content/menu/MenuMotion.h"
#include "content/menu/MenuParts.h"
#include "content/menu/ShopTable.h"
#include "content/sound/SceneSounds.h"
#include "menu/MainMenuController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/os/OS.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"

namespace fh::content {

namespace {

constexpr const char* kShopTableFile = "shop.json";
// Limits only the lines drawn: the title gives the full count and the log gets every error.
constexpr std::size_t kShownErrors = 12;

// The refused menu: its faults, and a way out. Nothing else is made.
void BuildRefusal(Scene& scene, const std::vector<std::string>& errors) {
    GameObject* canvas = ui::AddCanvas(scene, "ContentErrors");
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kPanel);
    constexpr float kTop = 24, kLine = 34, kMargin = 24;
    ui::AddText(canvas, "Title", "The menu could not be built (" + std::to_string(errors.size()) + " content errors)",
                ui::Band(kTop, kLine, kMargin), {28, ui::kGold, TextAnchor::MiddleLeft});
    // The first error sits at 70 and the twelfth at 444.
    float y = kTop + kLine + 12;
    for (std::size_t i = 0; i < errors.size() && i < kShownErrors; ++i, y += kLine)
        ui::AddText(canvas, "Error" + std::to_string(i), errors[i], ui::Band(y, kLine, kMargin),
                    {18, ui::kText, TextAnchor::MiddleLeft});
    ui::AddButton(canvas, "QuitButton", "Quit", ui::At({0.5f, 0}, {0, 24}, {240, 64}))->AddListener([] { OS::Quit(); });
}

// Takes its own copy of the errors, since they are logged, drawn and passed to RefuseScene before
// being returned.
std::vector<std::string> Refused(Scene& scene, std::vector<std::string> errors) {
    for (const std::string& e : errors) Debug::LogError(e);
    BuildRefusal(scene, errors);
    RefuseScene({scenes::kMenu, scenes::kMenuName, errors});
    return errors;
}

// The clicks of the buttons whose operations play none themselves (the music is the music panel's).
void AddSounds(menu::detail::MenuBuild& b) {
    sound::AddSoundManager(b.scene, nullptr);
    // AddClicks hands back the names it found no button for, and each becomes a fault that refuses
    // the scene. Renaming a button in a window group therefore means changing this list too.
    for (const std::string& name :
         sound::AddClicks(*b.canvas, {"PlayButton", "FreeCashButton", "AnimalsButton", "ExitButton", "YesButton",
                                      "NoButton", "RateUsButton", "MoreGamesButton", "PrivacyButton", "NextTruck",
                                      "PrevTruck", "NextLook", "PrevLook", "BackButton", "BuyButton", "equipButton",
                                      "NextButton", "OpenWorldButton", "GameModesButton", "StuntButton",
                                      "SecretModeButton", "NextAnimal", "PrevAnimal", "CloseButton",
                                      "CollectButton"}))
        b.faults.push_back("menu: no button \"" + name + "\" to click");
    // The lists' buttons: one per level, truck and animal.
    for (const Ref<GameObject>& list : {b.menu->btncontainer, b.menu->truckssa, b.menu->animalsa}) {
        GameObject* go = list.get();
        if (!go) continue;
        // Inactive buttons must be included, because the whole menu is still hidden at this point.
        for (Button* button : go->GetComponentsInChildren<Button>(true))
            sound::AddClick(button);
    }
}

// The order matters. The controller comes first because click handlers take it from the build, and
// the canvas comes before the groups that hang their windows on it. BuildMotion looks up the
// loader, the animal list and the tagline, so it follows the groups that make them, and AddSounds
// searches for finished buttons.
void Assemble(menu::detail::MenuBuild& b) {
    using namespace menu::detail;
    GameObject* controller = b.Obj("MainMenuController", nullptr);
    b.menu = controller->AddComponent<MainMenuController>();
    b.Obj("Economy", nullptr)->AddComponent<EconomyManager>();
    b.canvas = b.Obj("Canvas", nullptr);
    ui::MakeCanvas(*b.canvas);
    BuildStage(b);
    BuildMainMenu(b);
    BuildTruckViews(b);
    BuildModeWindows(b);
    BuildAnimalGallery(b);
    BuildShopBar(b);
    BuildTopBar(b);
    BuildPrompts(b);
    BuildMusicPanel(b);
    BuildLoader(b);
    BuildMotion(b);
    AddSounds(b);
}

}  // namespace

std::vector<std::string> BuildMenuSceneFrom(Scene& scene, std::string_view shopTable, std::string_view source,
                                        int levelCount) {
    std::vector<std::string> errors;
    std::optional<menu::ShopTable> shop = menu::ReadShopTable(shopTable, source, errors);
    // Checked even when the table failed, so both problems are reported at once.
    if (levelCount < 1) errors.emplace_back("quests.json: no level for the level list");
    // The table is dereferenced below on the strength of this check, so a failed read has to leave
    // an error behind.
    if (!errors.empty()) return Refused(scene, std::move(errors));
    // Made hidden: nothing wakes unless the whole menu was built.
    GameObject* root = scene.CreateGameObject("Menu");
    root->SetActive(false);
    // Holds the table by reference and lasts only for this call, so nothing that outlives the
    // build may keep a pointer to it.
    menu::detail::MenuBuild build(scene, *shop, levelCount);
    build.root = root;
    try {
        Assemble(build);
    } catch (const std::exception& e) {
        // Joins the faults gathered before the throw, so those are reported as well.
        build.faults.push_back(std::string("building the menu failed: ") + e.what());
    }
    // The half-built root stays inactive behind the error screen.
    if (!build.faults.empty()) return Refused(scene, std::move(build.faults));
    root->SetActive(true);
    // An empty list tells the caller the menu was built.
    return {};
}

void BuildMenuScene(Scene& scene) {
    std::vector<std::string> errors;
    std::optional<std::string_view> text = data::Table(kShopTableFile, errors);
    // Without the table's text there is nothing to parse, so the level count is not looked at
    // either.
    if (!text) {
        Refused(scene, errors);
        return;
    }
    BuildMenuSceneFrom(scene, *text, kShopTableFile, level::LevelCount());
}

}  // namespace fh::content
