// The mode selection (with the helicopter's paint on the stage), the level
// selection with one button per level, and the game modes with the secret mode.
#include <algorithm>
#include <string>

#include "ads/BAnnershowhide.h"
#include "ads/BannerRoom.h"
#include "common/Placement.h"
#include "common/ShownWith.h"
#include "content/menu/MenuParts.h"
#include "menu/CheckModesUnlock.h"
#include "menu/HelicopterSelectionController.h"
#include "menu/MainMenuController.h"
#include "menu/SecretModeTimer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/StoredKeys.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

// Fixes the cell width at 660 / 5 = 132; only the row height adapts to the number of levels.
constexpr int kLevelColumns = 5;
constexpr float kGridWidth = 660, kGridHeight = 340;

// Levels count from 0 in code and from 1 on screen: level 0 reads "Level 1".
std::string LevelLabel(int level) { return "Level " + std::to_string(level + 1); }

void HelicopterPaint(MenuBuild& b, GameObject* window) {
    // The label opens on the first paint, so the shop's helicopterBody list needs at least one
    // entry.
    Text* label = ui::AddText(window, "LookName", "Paint: " + b.shop.helicopterBody[0].name,
                              At({0.5f, 0}, {0, 40}, {300, 40}), {24, ui::kText});
    Ref<Text> shown(label);
    // A copy, which the handlers keep: they run long after the build and must not reach back into
    // `b`.
    const std::vector<Material> looks = b.shop.helicopterBody;
    auto relabel = [shown, looks] {
        // The selector is looked up at each click, not at build time, so the buttons do nothing
        // harmful while there is none.
        HelicopterSelectionController* selector = HelicopterSelectionController::Instance();
        Text* text = shown.get();
        if (!selector || !text) return;
        const int i = selector->CurrentIndex;
        // An index outside the list leaves the old label standing.
        if (i >= 0 && i < static_cast<int>(looks.size())) text->set_text("Paint: " + looks[static_cast<std::size_t>(i)].name);
    };
    Button* prev = ui::AddButton(window, "PrevLook", "<", At({0.5f, 0}, {-190, 40}, {64, 52}), ui::Look::Secondary);
    Button* next = ui::AddButton(window, "NextLook", ">", At({0.5f, 0}, {190, 40}, {64, 52}), ui::Look::Secondary);
    // The step comes first, since relabel reads CurrentIndex afterwards and would otherwise name
    // the previous paint.
    prev->AddListener([relabel] {
        if (HelicopterSelectionController* s = HelicopterSelectionController::Instance()) s->PreviousItem();
        relabel();
    });
    next->AddListener([relabel] {
        if (HelicopterSelectionController* s = HelicopterSelectionController::Instance()) s->NextItem();
        relabel();
    });
}

// A gold bar under the chosen level's number.
void MarkChosen(GameObject* container, int chosen) {
    // Also covers a click that comes when the grid is not there.
    if (!container) return;
    Transform* buttons = container->transform();
    // A child's place in the grid is its level number, so the grid may hold nothing but level
    // buttons in level order. For `chosen` 7 the eighth button gets its bar and the others lose
    // theirs; a number outside the range clears them all.
    for (int i = 0; i < buttons->childCount(); ++i)
        if (Transform* bar = buttons->GetChild(i)->Find("Chosen")) bar->gameObject()->SetActive(i == chosen);
}

// The locks show what a player may not play yet: a button the controller left
// without a click is covered. Done each time the list opens, after the
// controller's own overlay pass.
void ShowLocks(MainMenuController& m) {
    GameObject* container = m.btncontainer.get();
    if (!container) return;
    Transform* buttons = container->transform();
    for (int i = 0; i < buttons->childCount(); ++i) {
        Transform* button = buttons->GetChild(i);
        // Children without a Button or a "Lock" are passed over, so the grid needs no special
        // handling for them here.
        Button* b = button->gameObject()->GetComponent<Button>();
        Transform* lock = button->Find("Lock");
        // Sets the lock both ways, so a level opened since the last visit also loses its cover.
        if (b && lock) lock->gameObject()->SetActive(!b->interactable());
    }
}

void BuildModeSelection(MenuBuild& b) {
    // HelicopterSelectionObject must be set on the controller before this runs, because its value
    // is taken during the build. The windows named in the click handlers are read only at the
    // click.
    MainMenuController& m = *b.menu;
    GameObject* window = Group(b.canvas, "ModeSelectionWindow", false);
    window->AddComponent<BannerRoom>();  // under the banner while one is up
    // The helicopter stands on the stage while this window is up.
    window->AddComponent<ShownWith>()->others.push_back(m.HelicopterSelectionObject);
    Bind(b, AddHeader(window, "Your helicopter"), &m, "BackFromModeSelection");
    HelicopterPaint(b, window);
    Button* world = ui::AddButton(window, "OpenWorldButton", "OPEN WORLD", At({1, 0.5f}, {-kEdge, 40}, {300, 96}));
    Bind(b, world, &m, "GoToHeli");
    // Added beside the GoToHeli binding on the same button. modeselection(0) must come before
    // ShowLocks, which reads the clickable state it leaves behind; MarkChosen then restores the
    // bar under the current level.
    OnClick(b, world, [](MainMenuController& c) {
        Place::Show(c.ModeSelectionWindow, false);
        Place::Show(c.ModeSelectionWindowlevels1, true);
        c.modeselection(0);
        ShowLocks(c);
        MarkChosen(c.btncontainer.get(), c.currentlevel);
    });
    ui::AddText(window, "OpenWorldNote", "Farm and city jobs", At({1, 0.5f}, {-kEdge, -24}, {300, 30}),
                {20, ui::kText});
    Bind(b, ui::AddButton(window, "GameModesButton", "GAME MODES", At({1, 0.5f}, {-kEdge, -80}, {300, 80}),
                          ui::Look::Secondary),
         &m, "GoToGameModes");
    m.ModeSelectionWindow = window;
}

// The panel is opaque and fills its parent, hiding the parent's own label. That is why the level
// number is passed in again for the locked look.
GameObject* Cover(GameObject* parent, std::string name, const std::string& label, bool shown) {
    GameObject* cover = ui::AddImage(parent, std::move(name), Fill(), {0.05f, 0.07f, 0.11f, 1}, shown)->gameObject();
    ui::AddText(cover, "Label", label, At({0.5f, 1}, {0, -4}, {120, 40}), {30, ui::kTextMuted});
    ui::AddText(cover, "Locked", "locked", At({0.5f, 0}, {0, 2}, {120, 24}), {16, ui::kTextMuted});
    return cover;
}

void LevelButtons(MenuBuild& b, GameObject* window, Text* chosen) {
    MainMenuController& m = *b.menu;
    GameObject* grid = ui::AddElement(window, "LevelButtons", Centre({0, 10}, {kGridWidth, kGridHeight}));
    // Division rounded up: 12 levels give (12 + 4) / 5 = 3 rows, and 10 give exactly 2.
    const int rows = (b.levelCount + kLevelColumns - 1) / kLevelColumns;
    const float cellW = kGridWidth / kLevelColumns;
    // Few rows stop at 90 high; more rows shrink to fit the grid. Three rows would allow 113 and
    // get 90, while five get 340 / 5 = 68.
    const float cellH = std::min(90.0f, kGridHeight / static_cast<float>(rows));
    Ref<Text> chosenText(chosen);
    for (int i = 0; i < b.levelCount; ++i) {
        // Centre of the cell, from the grid's top left corner with y going down. Level index 6 is
        // column 1, row 1: x = 132 * 1.5 = 198. Its button starts at 198 - 66 + 8 = 140 and is 116
        // wide, leaving 16 between columns.
        const float x = cellW * (static_cast<float>(i % kLevelColumns) + 0.5f);
        const float y = -cellH * (static_cast<float>(i / kLevelColumns) + 0.5f);
        Button* button = ui::AddButton(grid, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                       At({0, 1}, {x - cellW / 2 + 8, y + cellH / 2 - 6}, {cellW - 16, cellH - 12}),
                                       ui::Look::Secondary, 34);
        // Starts closed, in step with the lock that is built shown; the controller opens the
        // levels that may be played.
        button->set_interactable(false);
        GameObject* marker = ui::AddImage(button->gameObject(), "Marker", At({1, 1}, {-4, -4}, {58, 24}), ui::kGold,
                                          false)
                                 ->gameObject();
        ui::AddText(marker, "Label", "NEXT", Fill(), {16, ui::kTextDark});
        // Markers and locks are appended once per level in the loop's order, so both lists run in
        // level order like the grid's children.
        m.levelsButtonmain.emplace_back(marker);
        // MarkChosen finds this bar by the name "Chosen", and ShowLocks finds the cover by "Lock";
        // the names must stay the same on both sides.
        ui::AddImage(button->gameObject(), "Chosen", At({0.5f, 0}, {0, 6}, {cellW - 40, 6}), ui::kGold, false);
        m.lockbuttonlevelselection.emplace_back(Cover(button->gameObject(), "Lock", std::to_string(i + 1), true));
        // `i` is captured by value, so each button keeps its own level. The controller gets the
        // number from 0, and the bar and the text below follow the same number.
        OnClick(b, button, [i, chosenText](MainMenuController& c) {
            c.Levels(i);
            MarkChosen(c.btncontainer.get(), i);
            if (Text* text = chosenText.get()) text->set_text(LevelLabel(i));
        });
    }
    // Hands the grid to the controller; ShowLocks and MarkChosen reach the buttons only through
    // this field.
    m.btncontainer = grid;
}

void BuildLevelSelection(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    // Below the top bar; the banner goes while the list is up.
    GameObject* window = ui::AddWindow(b.canvas, "ModeSelectionWindowlevels1", {700, 560}, true);
    window->AddComponent<BAnnershowhide>();
    ui::AddText(window, "Title", "Choose a level", Centre({0, 240}, {380, 56}), ui::kHeading);
    // The list starts on the first level not finished yet.
    const int next = std::clamp(keys::lvl.Get(), 0, b.levelCount - 1);
    // The clamp keeps a stored value past the end on the last level: with 10 levels, 10 becomes 9.
    // It needs levelCount to be at least 1, or its upper bound would fall below 0.
    m.currentlevel = next;
    Text* chosen = ui::AddText(window, "ChosenLevel", LevelLabel(next), Centre({-160, -215}, {260, 56}),
                               {30, ui::kGold});
    // Needs the ChosenLevel text made first, because each button's handler keeps a Ref to it.
    LevelButtons(b, window, chosen);
    Bind(b, ui::AddButton(window, "PlayButton", "PLAY", Centre({160, -215}, {240, 80})), &m, "Play");
    Button* back = ui::AddButton(window, "BackButton", "< Back", Centre({-270, 240}, {130, 56}), ui::Look::Secondary);
    // The reverse of the swap made by OPEN WORLD. Showing the mode window again also brings back
    // the helicopter tied to it.
    OnClick(b, back, [](MainMenuController& c) {
        Place::Show(c.ModeSelectionWindowlevels1, false);
        Place::Show(c.ModeSelectionWindow, true);
    });
    m.ModeSelectionWindowlevels1 = window;
}

void BuildGameModes(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* window = ui::AddWindow(b.canvas, "GameModesWindow", {680, 440}, true);
    window->AddComponent<BAnnershowhide>();
    ui::AddText(window, "Title", "Game modes", Centre({0, 170}, {600, 56}), ui::kHeading);
    Bind(b, ui::AddButton(window, "StuntButton", "STUNT RAMPS", Centre({-160, 30}, {280, 150})), &m,
         "LoadStuntModeGamePlay");
    Button* secret = ui::AddButton(window, "SecretModeButton", "Secret mode", Centre({160, 30}, {280, 150}),
                                   ui::Look::Secondary);
    // Both buttons start the same stunt mode; this one waits for CheckModesUnlock, which gets the
    // button, its text and its cover below.
    secret->set_interactable(false);
    Bind(b, secret, &m, "LoadStuntModeGamePlay");
    auto* unlock = window->AddComponent<CheckModesUnlock>();
    unlock->SecretModeButton = secret;
    // Relies on AddButton naming its text child "Label"; the result is used unchecked.
    unlock->SecretModeHeaderText = secret->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    // Starts shown, to match the button that starts without a click.
    unlock->LockedPanels.emplace_back(Cover(secret->gameObject(), "LockCover", "?", true));
    // The countdown to the unlock, under the lock; it goes when the mode opens.
    GameObject* timer = ui::AddElement(window, "SecretModeTimer", Centre({160, -80}, {280, 44}));
    ui::AddText(timer, "Label", "Opens in", At({0, 0.5f}, {0, 0}, {150, 44}), {22, ui::kTextMuted, TextAnchor::MiddleRight});
    // The text starts empty and is the countdown's to fill; the fixed "Opens in" stands apart from
    // it, so only the time changes.
    auto* countdown = timer->AddComponent<SecretModeTimer>();
    countdown->TimeText = ui::AddText(timer, "TimeText", "", At({1, 0.5f}, {0, 0}, {140, 44}),
                                      {28, ui::kGold, TextAnchor::MiddleLeft});
    Bind(b, ui::AddButton(window, "BackButton", "< Back", Centre({0, -170}, {200, 60}), ui::Look::Secondary), &m,
         "BackFromGameModes");
    m.GameModesWindow = window;
}

}  // namespace

// The windows refer to each other only through controller fields read at the click, so the mode
// window can be built before the level list it opens.
void BuildModeWindows(MenuBuild& b) {
    BuildModeSelection(b);
    BuildLevelSelection(b);
    BuildGameModes(b);
}

}  // namespace fh::content::menu::detail
