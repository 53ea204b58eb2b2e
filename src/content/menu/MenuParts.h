#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/UiStyle.h"
#include "content/menu/ShopTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Renderer.h"

namespace fh {
class Behaviour;
class Button;
class MainMenuController;
class Scene;
}  // namespace fh

// The pieces of the menu scene's build, shared by its window groups. Not for use
// outside src/content/menu.
namespace fh::content::menu::detail {

// Room the screens keep along the edges.
inline constexpr float kEdge = 20;
inline constexpr float kStatWidth = 300;  // the galleries' stat panels
// Below a screen's header (its back button and title).
inline constexpr float kBelowHeader = 136;
// The galleries' arrows, either side of the model, low enough to pass under a
// gallery list on a tall screen.
inline constexpr float kArrowX = 280, kArrowY = -50;

// One build: the scene, the checked shop table, the level count, and the menu
// controller whose designer fields the groups fill in.
struct MenuBuild {
    MenuBuild(Scene& s, const ShopTable& t, int levels) : scene(s), shop(t), levelCount(levels) {}

    Scene& scene;
    const ShopTable& shop;
    int levelCount = 0;
    GameObject* root = nullptr;  // hidden until the whole menu is built
    GameObject* canvas = nullptr;
    GameObject* stage = nullptr;  // the 3D previews' root
    GameObject* showcase = nullptr;  // the stage's models behind the main menu
    MainMenuController* menu = nullptr;
    Ref<GameObject> animalsWindow;  // the animal gallery, which shares the shop bar
    std::function<void()> bigTruckRepaint;  // shows the big truck's chosen paint on its preview
    std::vector<Ref<Renderer>> truckBodies;  // the painted bodies of the gallery's trucks and the showcase's
    std::vector<std::string> faults;  // found while building (a control bound to nothing)

    // A new object under `parent` (under root when null).
    GameObject* Obj(std::string name, GameObject* parent, bool active = true);
};

// Binds a click of `button` to `target`'s `operation`; an operation that does not
// exist is a fault of the build (the scene is refused). Returns `button`.
Button* Bind(MenuBuild& b, Button* button, Behaviour* target, const char* operation);
// Runs `fn` with the live menu controller on a click (nothing once it is gone).
Button* OnClick(MenuBuild& b, Button* button, std::function<void(MainMenuController&)> fn);

// A coloured box drawn on a child of `parent`, centred at `centre`: the preview models' look.
Renderer* Shape(MenuBuild& b, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color);
// The same wearing a look's material.
Renderer* Shape(MenuBuild& b, GameObject* parent, std::string name, Vector3 size, Vector3 centre, const Material& look);

// A group over the whole of `parent`.
GameObject* Group(GameObject* parent, std::string name, bool shown = true);
// A screen's title and its back button at the top left.
Button* AddHeader(GameObject* screen, const std::string& title);
// A stat panel over the whole of `parent`, `width` units wide: the item's name and
// one bar per stat (0..100). Hidden: the gallery shows the current item's.
GameObject* AddStatPanel(GameObject* parent, std::string name, const ShopItem& item,
                         const std::vector<std::string>& statNames, float width);
// A list button's label on its left, leaving `right` units for what the button shows there.
void LeftLabel(Button* button, float width, float right);

// The groups, in the order the build runs them (later ones draw over earlier ones).
void BuildStage(MenuBuild& b);       // the preview stage, its camera and the models
void BuildMainMenu(MenuBuild& b);    // the main menu's backdrop and buttons
void BuildTruckViews(MenuBuild& b);  // the truck and big-truck selection views, with their look selectors
void BuildModeWindows(MenuBuild& b); // mode selection, level selection, game modes
void BuildAnimalGallery(MenuBuild& b);
void BuildShopBar(MenuBuild& b);     // the price panel and the use button both galleries share
void BuildTopBar(MenuBuild& b);      // cash, diamonds and coins
void BuildPrompts(MenuBuild& b);     // exit, secret mode, the welcome prize
void BuildMusicPanel(MenuBuild& b);  // the music player, its window and the main menu's button to it
void BuildLoader(MenuBuild& b);

}  // namespace fh::content::menu::detail
