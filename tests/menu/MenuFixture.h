/*
 * Builds a small menu scene in code and lets tests drive it frame by frame. LoadMenu stores the
 * setup, registers and loads the scene, finds the controller and plays one frame, so the start
 * steps are done when it returns. While the scene is built, the controller's fields are filled
 * with plain objects, and the test's own hook then adds to or changes them. Do hands an action to
 * a caller object that outlives scene loads and plays the frame that runs it. The helpers read the
 * result back from the scene, the log and the trace.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessFixture.h"
#include "level/LevelFixture.h"
#include "menu/MainMenuController.h"
#include "navigation/InFrame.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::test {

// What the small menu scene carries besides its windows.
struct MenuSetup {
    // Prices and diamonds are parallel lists indexed by truck, and the number of objects built is
    // a separate field. A test that changes one has to change the others too, unless it wants them
    // to disagree. The animal fields work the same way.
    std::vector<int> truckPrices{0, 100, 120, 130, 150, 150};
    std::vector<int> truckDiamonds{0, 1, 1, 1, 2, 2};
    std::vector<int> animalPrices{50, 60, 70};
    std::vector<int> animalDiamonds{1, 1, 1};
    int trucks = 6;
    int animals = 3;
    int levels = 5;       // level buttons and their markers
    int secondList = 4;   // entries of the second level list and of its lock overlays
    bool fakeAds = true;  // off: the ad service that survives from an earlier scene answers
    int currentlevel = 0;
    // Runs last in the scene builder, before any component wakes.
    std::function<void(Scene&, MainMenuController&)> extra;
};

// A menu scene (build index 3) with just the objects the menu controller uses,
// stand-ins for the sound manager and the ad service, and a caller that survives
// scene loads and runs operations inside a frame, as a button press does.
class MenuFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        // The base has to set up first, because AddCaller already creates an object.
        HeadlessFixture::SetUp();
        AddCaller();
    }

    // A new engine (a later launch) on the same data folder.
    void RestartEngine() {
        // These objects belong to the engine that is about to go, so the pointers are dropped
        // before the restart. The caller is made anew at the end, and the others stay null until
        // the next LoadMenu, which also refills the windows map.
        menu = nullptr;
        ads = nullptr;
        sounds = nullptr;
        wallet = nullptr;
        Restart();
        AddCaller();
    }

    // Runs `action` in the next frame's per-frame step.
    void Do(std::function<void()> action) {
        // There is a single slot, so an action is put in and its frame played in the same call.
        // Several operations that must share a frame belong in one action.
        caller->action = std::move(action);
        Step();
    }
    // Runs the menu's operation of that name in the next frame.
    void Do(std::string_view operation) {
        // The lambda is kept in the caller, so it owns a copy of the name instead of a view. A
        // call that returns false, as for a misspelt name, fails the test.
        Do([this, name = std::string(operation)] { EXPECT_TRUE(menu->Call(name)) << name; });
    }

    void LoadMenu(MenuSetup setup = {}) {
        // Kept in a member because the builder runs later, from inside the engine, and reads it
        // there.
        setup_ = std::move(setup);
        engine().RegisterScene(3, "Menu", [this](Scene& s) { BuildMenu(s); });
        engine().LoadSceneNow(3);
        menu = MainMenuController::Instance();
        // A failed assertion leaves only this function; the test body still goes on, with menu
        // null.
        ASSERT_NE(menu, nullptr);
        Step();  // the first frame: the start steps
    }

    // Registers scene `index` with its own builder and loads it at once.
    void LoadScene(int index, std::function<void(Scene&)> builder = {}) {
        // The builder is captured by value because the engine holds on to the lambda. Ground gives
        // the scene an object even when no builder is passed.
        engine().RegisterScene(index, "Scene" + std::to_string(index), [builder](Scene& s) {
            s.CreateGameObject("Ground");
            if (builder) builder(s);
        });
        // Unlike LoadMenu this plays no frame, so the start steps are still to come; a test that
        // needs them steps once itself.
        engine().LoadSceneNow(index);
    }

    // at() throws for an unknown name, so a typo ends the test instead of yielding a null window.
    GameObject* Window(const std::string& name) const { return windows.at(name); }
    // Children are addressed in the order they were created, and the index is not checked, so it
    // must be below the number of children.
    static GameObject* Child(const Ref<GameObject>& parent, int i) {
        return parent->transform()->children()[static_cast<size_t>(i)]->gameObject();
    }
    Button* LevelButton(int i) const { return Child(menu->btncontainer, i)->GetComponent<Button>(); }
    // Adds up the interactable flags as 0 or 1. Each child of the container must carry a Button,
    // since the result of GetComponent is used at once.
    int PlayableLevels() const {
        int n = 0;
        for (Transform* t : menu->btncontainer->transform()->children())
            n += t->gameObject()->GetComponent<Button>()->interactable();
        return n;
    }
    // The index of the only shown child, or -1 when none or several are shown.
    static int ShownChild(const Ref<GameObject>& parent) {
        int shown = -1;
        const auto& children = parent->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (!children[i]->gameObject()->activeSelf()) continue;
            // A second shown child settles the answer: with children 1 and 3 shown, 1 is
            // remembered and reaching 3 returns -1.
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    int Interstitials() const { return ads ? ads->Count("ShowInterstitial") : 0; }
    // A warning line (not an error) containing `text`.
    bool Warned(std::string_view text) {
        for (const LogRecord& r : engine().log().Captured())
            if (r.level == LogLevel::Warning && r.text.find(text) != std::string::npos) return true;
        return false;
    }
    int Errors() {
        int n = 0;
        for (const LogRecord& r : engine().log().Captured()) n += r.level == LogLevel::Error;
        return n;
    }
    int SentCount(std::string_view name) const {
        auto lines = TraceLines("analytics");
        // Compares whole lines, so an event traced with anything after its name is not counted
        // under the bare name.
        return static_cast<int>(std::count(lines.begin(), lines.end(), name));
    }

    InFrame* caller = nullptr;
    // Plain pointers that own nothing. They are null before the first LoadMenu and refer to the
    // objects of the menu scene built last.
    MainMenuController* menu = nullptr;
    FakeAds* ads = nullptr;
    FakeSounds* sounds = nullptr;
    EconomyManager* wallet = nullptr;
    std::map<std::string, GameObject*> windows;

private:
    void AddCaller() {
        GameObject* callerObject = Create("Caller");
        caller = callerObject->AddComponent<InFrame>();
        // Without this the next scene load would destroy the caller, and Do would write through a
        // dangling pointer.
        Object::DontDestroyOnLoad(callerObject);
    }

    // Creates the object in the scene being built, so BuildMenu must have set scene_ first.
    // Components are added by the callers after the active state is set.
    GameObject* Obj(std::string name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = scene_->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->SetActive(active);
        return go;
    }
    Text* TextObj(std::string name) { return Obj(std::move(name))->AddComponent<Text>(); }
    // A parent with `n` hidden children, named `prefix` + index.
    GameObject* List(std::string name, int n, const std::string& prefix) {
        // The parent is shown and its children are hidden, so a child found showing was switched
        // on by the menu. ShownChild relies on this.
        GameObject* parent = Obj(std::move(name));
        for (int i = 0; i < n; ++i) Obj(prefix + std::to_string(i), parent, false);
        return parent;
    }

    void BuildMenu(Scene& s) {
        // Set before anything else, since Obj creates through it. The window map is emptied
        // because a previous build's entries point into the scene that was replaced.
        scene_ = &s;
        windows.clear();
        sounds = Obj("SoundManager")->AddComponent<FakeSounds>();
        ads = setup_.fakeAds ? Obj("AdsManager")->AddComponent<FakeAds>() : nullptr;
        // Comes before BuildWindows, which attaches the coins label to it.
        wallet = Obj("Wallet")->AddComponent<EconomyManager>();
        auto* m = Obj("MainMenuController")->AddComponent<MainMenuController>();
        m->currentlevel = setup_.currentlevel;
        BuildWindows(*m);
        BuildTruckGallery(*m);
        BuildAnimalGallery(*m);
        BuildLevels(*m);
        // The controller's fields are already filled here, so the hook can replace them as well as
        // add objects.
        if (setup_.extra) setup_.extra(s, *m);
    }

    void BuildWindows(MainMenuController& m) {
        using Field = Ref<GameObject> MainMenuController::*;
        // Pairs a name with a pointer to the controller's field, so one loop creates the object,
        // stores it in the field and files it under the same name for Window().
        const std::pair<const char*, Field> fields[] = {
            {"MainMenuWindow", &MainMenuController::MainMenuWindow},
            {"ModeSelectionWindow", &MainMenuController::ModeSelectionWindow},
            {"ModeSelectionWindowlevels1", &MainMenuController::ModeSelectionWindowlevels1},
            {"GameModesWindow", &MainMenuController::GameModesWindow},
            {"TruckSelectionUI", &MainMenuController::TruckSelectionUI},
            {"BigTruckSelectionUI", &MainMenuController::BigTruckSelectionUI},
            {"TruckSelectionObject", &MainMenuController::TruckSelectionObject},
            {"BigTruckSelectionObject", &MainMenuController::BigTruckSelectionObject},
            {"ExitWindow", &MainMenuController::ExitWindow},
            {"SecretModeWindow", &MainMenuController::SecretModeWindow},
        };
        for (const auto& [name, field] : fields) {
            // Only the main window starts active; the others have to be opened by the menu.
            GameObject* go = Obj(name, nullptr, std::string_view(name) == "MainMenuWindow");
            m.*field = go;
            windows[name] = go;
        }
        GameObject* loader = Obj("Loader", nullptr, false);
        auto* loading = loader->AddComponent<Loading>();
        loading->LoadDefaultScene = true;
        loading->DefaultSceneIndex = 4;
        m.Loader = loader;
        m.CashText = TextObj("CashText");
        m.DiamondsText = TextObj("DiamondsText");
        wallet->CoinsText = TextObj("CoinsText");
    }

    void BuildTruckGallery(MainMenuController& m) {
        m.trucks = List("trucks", setup_.trucks, "Truck");
        m.truckspower = List("truckspower", setup_.trucks, "Power");
        GameObject* list = Obj("truckssa");
        for (int i = 0; i < setup_.trucks; ++i) {
            GameObject* button = Obj("TruckButton" + std::to_string(i), list);
            button->AddComponent<Button>();
            // The order matters for lookups by index: Name is child 0 and the hidden PriceOverlay
            // is child 1.
            Obj("Name", button);
            Obj("PriceOverlay", button, false);
        }
        m.truckssa = list;
        m.nextbutton = Obj("nextbutton");
        m.prevbutton = Obj("prevbutton");
        m.purchaseScnerio = Obj("purchaseScnerio", nullptr, false);
        m.equipButton = Obj("equipButton", nullptr, false);
        m.truckPrices = setup_.truckPrices;
        m.DiamondsPrices = setup_.truckDiamonds;
        m.PriceText = TextObj("PriceText");
        m.PriceDiamonds = TextObj("PriceDiamonds");
        // Always eleven entries, 0 to 10, whatever number of trucks the setup asks for.
        for (int i = 0; i <= 10; ++i) m.Truckindexxred.push_back(Obj("NotOwned" + std::to_string(i)));
    }

    void BuildAnimalGallery(MainMenuController& m) {
        m.animals = List("animals", setup_.animals, "Animal");
        m.animalsPower = List("animalsPower", setup_.animals, "AnimalPower");
        GameObject* list = Obj("animalsa");
        for (int i = 0; i < setup_.animals; ++i) {
            GameObject* button = Obj("AnimalButton" + std::to_string(i), list);
            button->AddComponent<Button>();
            // The buttons start lowered, at x of 0, 10, 20 and so on, so a test can tell a raised
            // button and see whether its x was kept.
            button->AddComponent<RectTransform>()->set_anchoredPosition(
                {10.0f * i, MainMenuController::kLoweredAnimalButtonY});
        }
        m.animalsa = list;
        m.nextButtonanimal = Obj("nextButtonanimal");
        m.PrevButtonanimals = Obj("PrevButtonanimals");
        m.animalsPrices = setup_.animalPrices;
        m.animalsdiamondsPrices = setup_.animalDiamonds;
        m.PriceTextanimals = TextObj("PriceTextanimals");
        m.PriceDiamondsanimals = TextObj("PriceDiamondsanimals");
    }

    void BuildLevels(MainMenuController& m) {
        GameObject* container = Obj("LevelButtons");
        // Built switched off, so PlayableLevels counts only what the menu turned on. Names start
        // at 1 but indexes at 0: Level1 is child 0 and goes with the marker Reached0.
        for (int i = 0; i < setup_.levels; ++i)
            Obj("Level" + std::to_string(i + 1), container)->AddComponent<Button>()->set_interactable(false);
        m.btncontainer = container;
        for (int i = 0; i < setup_.levels; ++i)
            m.levelsButtonmain.push_back(Obj("Reached" + std::to_string(i), nullptr, false));
        // The two lists start in opposite states, entries hidden and locks shown; a test has to
        // show the entries itself before it can check that they get hidden.
        for (int i = 0; i < setup_.secondList; ++i) {
            m.Levelsbutton.push_back(Obj("Levelsbutton" + std::to_string(i), nullptr, false));
            m.lockbuttonlevelselection.push_back(Obj("Lock" + std::to_string(i)));
        }
    }

    MenuSetup setup_;
    Scene* scene_ = nullptr;
};

}  // namespace fh::test
