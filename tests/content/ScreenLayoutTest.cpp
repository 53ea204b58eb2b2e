// Every screen of the game's scenes, as the player sees it at three screen shapes:
// every control a shown panel offers lies on the screen and apart from the
// panel's other controls, and every text has room.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "OpeningTour.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "level/GameManager.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"

namespace fh::test {
namespace {

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kScreens[] = {{1280, 720}, {2400, 1080}, {1080, 1920}};

class ScreenLayoutTest;

// One screen of a scene: what to show, and the object whose subtree is the panel.
struct Panel {
    std::string name;
    std::string root;                // path of the panel
    std::vector<std::string> shown;  // shown for this state (and hidden again after it)
    int controls = 0;                // how many it offers: one kit at a time, none missing
    // Runs first, inside frames (the level's control sets follow the active player).
    std::function<void(ScreenLayoutTest&)> prepare = nullptr;
};

struct SceneCase {
    const char* name;
    int scene;
    int frames;  // stepped after loading, so the scene's own start has run
    std::vector<Panel> panels;
    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenLayoutTest : public HeadlessFixture, public ::testing::WithParamInterface<SceneCase> {
public:
    // Makes `player` the one controlled and shows its control set.
    void Drive(Ref<GameObject> GameManager::*player, Ref<GameObject> GameManager::*controls) {
        GameManager* g = GameManager::Instance();
        ASSERT_NE(g, nullptr);
        g->ActivePlayer = g->*player;
        (g->*controls)->SetActive(true);
        Step(2);
    }

    // Puts the farm owner a few steps from the farm's bull.
    void BesideTheBull() {
        GameObject* bull = GameObject::Find("Bull");
        ASSERT_NE(bull, nullptr);
        GameManager::Instance()->FarmOwnerPlayer->transform()->set_position(bull->transform()->position() +
                                                                            Vector3{3, 0, 0});
        Step(2);
    }

protected:
    struct Control {
        std::string path;
        Rect rect;
    };

    static void Collect(GameObject& go, std::vector<GameObject*>& out) {
        if (!go.activeInHierarchy()) return;
        out.push_back(&go);
        for (Transform* child : go.transform()->children()) Collect(*child->gameObject(), out);
    }
    static bool IsControl(const GameObject& go) {
        if (const Button* b = go.GetComponent<Button>(); b && b->IsInteractable()) return true;
        if (const auto* o = go.GetComponent<OnScreenButton>(); o && o->isActiveAndEnabled()) return true;
        const auto* j = go.GetComponent<OnScreenJoystick>();
        return j && j->isActiveAndEnabled();
    }
    static bool Inside(const Rect& r, ScreenSize s) {
        constexpr float kSlack = 0.01f;
        return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= static_cast<float>(s.width) + kSlack &&
               r.y + r.height <= static_cast<float>(s.height) + kSlack;
    }
    static float Overlap(const Rect& a, const Rect& b) {
        float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        return w > 0 && h > 0 ? w * h : 0;
    }

    void Check(const Panel& panel, ScreenSize size) {
        const std::string where = fmt::format("{} at {}x{}", panel.name, size.width, size.height);
        Screen::SetSize(size.width, size.height);
        GameObject* root = UI::Find(panel.root);
        ASSERT_NE(root, nullptr) << where;
        ASSERT_TRUE(root->activeInHierarchy()) << where;
        std::vector<GameObject*> objects;
        Collect(*root, objects);
        std::vector<Control> controls;
        for (GameObject* go : objects) {
            std::optional<Rect> r = UiLayout::ScreenRect(*go);
            ASSERT_TRUE(r.has_value()) << go->HierarchyPath() << " is under no canvas";
            if (IsControl(*go)) {
                EXPECT_TRUE(r->width > 0 && r->height > 0) << where << ": " << go->HierarchyPath() << " has no size";
                EXPECT_TRUE(Inside(*r, size)) << where << ": " << go->HierarchyPath() << " leaves the screen";
                controls.push_back({go->HierarchyPath(), *r});
            }
            if (go->GetComponent<Text>()) {
                EXPECT_TRUE(r->width > 0 && r->height > 0)
                    << where << ": text " << go->HierarchyPath() << " has no room";
                EXPECT_TRUE(Inside(*r, size)) << where << ": text " << go->HierarchyPath() << " leaves the screen";
            }
        }
        EXPECT_EQ(controls.size(), static_cast<size_t>(panel.controls)) << where;
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_LT(Overlap(controls[i].rect, controls[j].rect), 0.5f)
                    << where << ": " << controls[i].path << " and " << controls[j].path << " overlap";
    }
};

TEST_P(ScreenLayoutTest, EveryShownControlIsOnTheScreenApartFromItsNeighboursAndEveryTextHasRoom) {
    const SceneCase& c = GetParam();
    content::RegisterScenes(engine());
    // A quest that opens at the level-start panel: its truck is handed over at once.
    content::level::ChooseLevel(2);
    engine().LoadSceneNow(c.scene);
    Step(c.frames);
    ASSERT_EQ(engine().activeScene()->buildIndex(), c.scene) << "the scene went on before it was looked at";
    for (const Panel& panel : c.panels) {
        if (panel.prepare) panel.prepare(*this);
        std::vector<GameObject*> shown;
        for (const std::string& path : panel.shown) {
            GameObject* go = UI::Find(path);
            ASSERT_NE(go, nullptr) << path;
            if (!go->activeSelf()) shown.push_back(go);
            go->SetActive(true);
        }
        for (ScreenSize size : kScreens) Check(panel, size);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(false);
    }
}

// A panel of the level's canvas, shown with some of its parts.
Panel Window(std::string name, int controls, std::vector<std::string> parts = {}, std::string state = "") {
    const std::string root = "Canvas/" + name;
    std::vector<std::string> shown{root};
    for (const std::string& part : parts) shown.push_back(root + "/" + part);
    return Panel{state.empty() ? name : name + "/" + state, root, shown, controls};
}

std::vector<Panel> LevelPanels() {
    auto drive = [](Ref<GameObject> GameManager::*player, Ref<GameObject> GameManager::*controls) {
        return [player, controls](ScreenLayoutTest& t) { t.Drive(player, controls); };
    };
    return {
        Panel{"hud", "Canvas/PlayerHUD", {"Canvas/PlayerHUD/RescueMeter", "Canvas/PlayerHUD/QuestInstructionBox"}, 7},
        Panel{"truckKit", "Canvas/AllControls", {}, 5},
        Panel{"bigTruckKit", "Canvas/AllControls", {}, 5,
              drive(&GameManager::BigTruckPlayer, &GameManager::BigTruckControls)},
        Panel{"helicopterKit", "Canvas/AllControls", {}, 3,
              drive(&GameManager::HelicopterPlayer, &GameManager::HelicopterControls)},
        // The walking stick and the web button.
        Panel{"walkKit", "Canvas/AllControls", {}, 2,
              drive(&GameManager::FarmOwnerPlayer, &GameManager::FarmOwnerPlayerControls)},
        // Beside the bull, its stick and charge button too.
        Panel{"bullKit", "Canvas/AllControls", {}, 4,
              [](ScreenLayoutTest& t) {
                  t.Drive(&GameManager::FarmOwnerPlayer, &GameManager::FarmOwnerPlayerControls);
                  t.BesideTheBull();
              }},
        Window("Gmeplay/startpannel", 0),
        Window("startengine", 0),
        Window("pickuppannel", 0),
        Window("pickuppanneltypershop", 1, {"continuebutton"}),
        Window("completepannel", 1, {"counted", "counted/continuebutton"}, "next"),
        Window("completepannel", 2, {"counted", "counted/homee0"}, "lastJobs"),
        Window("isloadnext", 0),
        Window("CharacterDialogBox", 0),
        Window("CutsceneSubtitleBox", 0),
        Window("PhoneScreen", 1, {}, "call"),
        // Answered: the caller's words over the jobs board and its three choose buttons.
        Panel{"PhoneScreen/board", "Canvas/PhoneScreen", {}, 3,
              [](ScreenLayoutTest&) {
                  UI::Find("Canvas/PhoneScreen")->SetActive(true);
                  UI::Press("Canvas/PhoneScreen/CallScreen/AnswerButton");
              }},
        Window("PauseWindow", 4),
        Window("RewardedCoinsAddedWindow", 1),
        Window("RewardedVideoNotAvailableWindow", 1),
        Window("SecretModePromptWindow", 2),
        Window("Loader", 0),
        Window("bigMap", 3),
        // The opening tour's captions and a quest's start cutscene, shown again for the look.
        Panel{"tour", "Tutorial/taturioal/TourCanvas", {"Tutorial/taturioal"}, 0},
        Panel{"startCutscene", "Job00/Qaueststartcutscen/Canvas", {"Job00/Qaueststartcutscen"}, 0},
    };
}

// The intro's titles, its skip button (offered from the second run) and its loading screen.
std::vector<Panel> IntroPanels() {
    return {
        Panel{"titles", "CutSceneObjects/TitleCanvas", {}, 0},
        Panel{"skip", "IntroControls", {"IntroControls/SkipButton"}, 1},
        Panel{"loader", "IntroControls", {"IntroControls/Loader"}, 0},
    };
}

// The menu's windows, each on its own (the flow shows one at a time).
std::vector<Panel> MenuPanels() {
    auto window = [](std::string name, int controls) {
        const std::string root = "Canvas/" + name;
        return Panel{name, root, {root}, controls};
    };
    // The shop bar offers the price panel with its buy button for an item not owned.
    auto offer = [](ScreenLayoutTest&) {
        UI::Find("Canvas/ShopBar/equipButton")->SetActive(false);
        UI::Find("Canvas/ShopBar/purchaseScnerio")->SetActive(true);
    };
    return {
        Panel{"main", "Canvas/MainMenuWindow", {}, 9},
        Panel{"topBar", "Canvas/TopBar", {}, 0},
        window("PrizeWindow", 1),
        window("TruckSelectionUI", 16),  // back, 11 list buttons, 2 arrows, 2 paint arrows
        window("BigTruckSelectionUI", 4),
        window("ModeSelectionWindow", 5),
        window("ModeSelectionWindowlevels1", 3),  // back, play and the first level
        window("GameModesWindow", 2),             // the secret mode is locked
        window("AnimalsWindow", 9),
        window("ExitWindow", 2),
        window("SecretModeWindow", 2),
        window("MusicWindow", 5),  // previous, play/pause, next, the jingles and close
        window("NoVideoToast", 0),
        window("Loader", 0),
        window("ShopBar", 1),
        Panel{"ShopBar/offer", "Canvas/ShopBar", {"Canvas/ShopBar"}, 1, offer},
    };
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScreenLayoutTest,
    ::testing::Values(SceneCase{"consent", scenes::kConsent, 1, {Panel{"consent", "Canvas/TermsPanel", {}, 3}}},
                      SceneCase{"splash", scenes::kSplash, 1, {Panel{"splash", "Canvas", {}, 0}}},
                      SceneCase{"intro", scenes::kIntro, 1, IntroPanels()},
                      SceneCase{"menu", scenes::kMenu, 2, MenuPanels()},
                      // Long enough for the opening tour and then for the first quest to
                      // hand over its truck and its controls.
                      SceneCase{"level", scenes::kLevel, kOpeningTourFrames + 30, LevelPanels()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
