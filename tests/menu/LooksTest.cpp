/*
 * Checks that the menu's look selectors step through their choices and store the chosen index, and
 * that the level later dresses its vehicles from those stored indexes. Materials are told apart by
 * name alone: a renderer starts with a "factory" name and a list entry carries its index, so the
 * shown name tells which look was applied, if any. One fixture adds the selectors to the menu
 * scene, and a second adds a level scene with a VisualsManager. The two scenes share nothing but
 * the stored keys.
 */
#include "MenuFixture.h"
#include "common/SceneNames.h"
#include "menu/BigTruckSelectionController.h"
#include "menu/HelicopterSelectionController.h"
#include "menu/TruckSelectionController.h"
#include "menu/VisualsManager.h"
#include "platform/graphics/Renderer.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// The number in the name is the index in the list: Looks("body", 6) gives body0 to body5, and zero
// gives an empty list.
std::vector<Material> Looks(const std::string& part, int n) {
    std::vector<Material> looks;
    for (int i = 0; i < n; ++i) looks.push_back(Material{part + std::to_string(i)});
    return looks;
}

// A renderer that still shows its factory name has not been dressed, which lets a test prove that
// nothing was applied.
Renderer* Part(Scene& s, const std::string& name) {
    auto* r = s.CreateGameObject(name)->AddComponent<Renderer>();
    r->set_material(Material{"factory " + name});
    return r;
}

// The three look selectors of the menu, each with its preview.
class LooksTest : public MenuFixture {
protected:
    // The selector pointers are filled while the scene is being built, so they are null until this
    // has run. Passing 0 builds a truck selector with no looks.
    void LoadMenuWithSelectors(int truckLooks = 3) {
        LoadMenu({.extra = [this, truckLooks](Scene& s, MainMenuController&) {
            truck = s.CreateGameObject("TruckLooks")->AddComponent<TruckSelectionController>();
            truck->TruckMesh = Part(s, "PreviewTruck");
            truck->TruckMaterials = Looks("truck", truckLooks);
            bigTruck = s.CreateGameObject("BigTruckLooks")->AddComponent<BigTruckSelectionController>();
            // This selector gets a preview but no materials, as its test expects the preview to
            // stay untouched.
            bigTruck->TruckMesh = Part(s, "PreviewBigTruck");
            heli = s.CreateGameObject("HelicopterLooks")->AddComponent<HelicopterSelectionController>();
            heli->HelicopterBody = Part(s, "PreviewBody");
            heli->HelicopterMainRotor = Part(s, "PreviewMainRotor");
            heli->HelicopterTailRotor = Part(s, "PreviewTailRotor");
            // The three lists have the same length because one index dresses all three parts; a
            // test that wants a gap shortens one of them afterwards.
            heli->HelicopterBodyMaterials = Looks("body", 6);
            heli->HelicopterMainRotorMaterials = Looks("main", 6);
            heli->HelicopterTailRotorMaterials = Looks("tail", 6);
        }});
    }
    static std::string Shown(const Ref<Renderer>& r) { return r->material().name; }

    TruckSelectionController* truck = nullptr;
    BigTruckSelectionController* bigTruck = nullptr;
    HelicopterSelectionController* heli = nullptr;
};

TEST_F(LooksTest, CreationStartsEachStoredLookFromZeroAndLeavesThePreviews) {
    // Nonzero values, so that the reset to 0 can be seen.
    keys::CurrentOpenWorldTruck.Set(2);
    keys::CurrentOpenWorldBigTruck.Set(3);
    keys::CurrentHelicopter.Set(4);
    LoadMenuWithSelectors();
    EXPECT_EQ(keys::CurrentOpenWorldTruck.Get(), 0);
    EXPECT_EQ(keys::CurrentOpenWorldBigTruck.Get(), 0);
    EXPECT_EQ(keys::CurrentHelicopter.Get(), 0);
    // The index was reset but look 0 was not applied: the preview changes only once an item is
    // chosen.
    EXPECT_EQ(Shown(truck->TruckMesh), "factory PreviewTruck");
    EXPECT_EQ(Shown(heli->HelicopterBody), "factory PreviewBody");
    EXPECT_EQ(TruckSelectionController::Instance(), truck);
    EXPECT_EQ(HelicopterSelectionController::Instance(), heli);
}

TEST_F(LooksTest, TheTruckSelectorWrapsThroughItsMaterials) {
    LoadMenuWithSelectors();
    // Three looks, starting at 0: two steps reach the last one and the third wraps to 0.
    for (int expected : {1, 2, 0}) {
        Do([this] { truck->NextItem(); });
        EXPECT_EQ(truck->CurrentIndex, expected);
        EXPECT_EQ(keys::CurrentOpenWorldTruck.Get(), expected);
        EXPECT_EQ(Shown(truck->TruckMesh), "truck" + std::to_string(expected));
    }
    // One step back from 0 wraps to the last of the three looks.
    Do([this] { truck->PreviousItem(); });
    EXPECT_EQ(keys::CurrentOpenWorldTruck.Get(), 2);
    EXPECT_EQ(Shown(truck->TruckMesh), "truck2");
    Do([this] { truck->ResetList(); });
    EXPECT_EQ(keys::CurrentOpenWorldTruck.Get(), 0);
    EXPECT_EQ(Shown(truck->TruckMesh), "truck0");
}

TEST_F(LooksTest, TheBigTruckSelectorStoresOnlyAndTheWayBackResetsIt) {
    LoadMenuWithSelectors();
    // Wraps from 0 to 5 although the fixture gave this selector no materials, so its range does
    // not come from a list filled here.
    Do([this] { bigTruck->PreviousItem(); });
    EXPECT_EQ(keys::CurrentOpenWorldBigTruck.Get(), 5);
    Do([this] { bigTruck->NextItem(); });
    EXPECT_EQ(keys::CurrentOpenWorldBigTruck.Get(), 0);
    // Moves off 0 first; otherwise the reset by BackToTruckSelection would leave no trace.
    Do([this] { bigTruck->NextItem(); });
    EXPECT_EQ(keys::CurrentOpenWorldBigTruck.Get(), 1);
    EXPECT_EQ(Shown(bigTruck->TruckMesh), "factory PreviewBigTruck");
    Do("BackToTruckSelection");
    EXPECT_EQ(bigTruck->CurrentIndex, 0);
    EXPECT_EQ(keys::CurrentOpenWorldBigTruck.Get(), 0);
}

TEST_F(LooksTest, TheHelicopterSelectorWrapsAndDressesAllThreeParts) {
    LoadMenuWithSelectors();
    Do([this] { heli->PreviousItem(); });
    EXPECT_EQ(keys::CurrentHelicopter.Get(), 5);
    EXPECT_EQ(Shown(heli->HelicopterBody), "body5");
    Do([this] { heli->NextItem(); });
    EXPECT_EQ(heli->CurrentIndex, 0);
    EXPECT_EQ(keys::CurrentHelicopter.Get(), 0);
    EXPECT_EQ(Shown(heli->HelicopterBody), "body0");
    EXPECT_EQ(Shown(heli->HelicopterMainRotor), "main0");
    EXPECT_EQ(Shown(heli->HelicopterTailRotor), "tail0");

    heli->HelicopterTailRotorMaterials.resize(2);  // a look the tail rotor does not have
    // The parts are dressed independently: the main rotor takes main3, while the tail rotor, with
    // only indexes 0 and 1 left, keeps tail0 from the step before and the gap is logged.
    Do([this] { heli->ChangeMaterials(3); });
    EXPECT_EQ(Shown(heli->HelicopterMainRotor), "main3");
    EXPECT_EQ(Shown(heli->HelicopterTailRotor), "tail0");
    EXPECT_TRUE(Logged("HelicopterSelectionController.HelicopterTailRotorMaterials[3] is missing (2 entries)"));
}

TEST_F(LooksTest, ASelectorWithoutLooksSaysSo) {
    LoadMenuWithSelectors(0);
    // Both directions are tried, since wrapping in an empty list has no valid index to land on;
    // the stored index must stay 0.
    Do([this] {
        truck->NextItem();
        truck->PreviousItem();
    });
    EXPECT_EQ(keys::CurrentOpenWorldTruck.Get(), 0);
    EXPECT_TRUE(Logged("TruckSelectionController.TruckMaterials is empty; no look to choose"));
}

// The level scene's vehicles, dressed by the looks stored in the menu.
class LevelLooks : public LooksTest {
protected:
    // Loads the level and plays its first frame. Both truck meshes share one material list, so a
    // single stored index has to dress the two of them.
    void LoadLevel() {
        LoadScene(scenes::kLevel, [this](Scene& s) {
            visuals = s.CreateGameObject("VisualsManager")->AddComponent<VisualsManager>();
            visuals->TruckMeshes = {Part(s, "Truck"), Part(s, "Jeep")};
            visuals->TruckMaterials = Looks("truck", 3);
            visuals->BigTruckMesh = {Part(s, "BigTruck")};
            visuals->BigTruckMaterials = Looks("big", 6);
            visuals->HelicopterBody = {Part(s, "Body")};
            visuals->HelicopterMainRotor = {Part(s, "MainRotor")};
            visuals->HelicopterTailRotor = {Part(s, "TailRotor")};
            visuals->HelicopterBodyMaterials = Looks("body", 6);
            visuals->HelicopterMainRotorMaterials = Looks("main", 6);
            visuals->HelicopterTailRotorMaterials = Looks("tail", 6);
        });
        Step();  // start
    }
    VisualsManager* visuals = nullptr;
};

TEST_F(LevelLooks, TheChosenLooksArriveAfterNineTenthsOfASecond) {
    LoadMenuWithSelectors();
    // Starting from 0, the truck goes to 1, the helicopter to 2 and the big truck back round to 5.
    // Three different numbers would expose a mixed-up key.
    Do([this] {
        truck->NextItem();
        heli->NextItem();
        heli->NextItem();
        bigTruck->PreviousItem();
    });
    LoadLevel();
    // The two advances end 0.05 s before and 0.05 s after the delay. That margin also absorbs the
    // frame LoadLevel has already played.
    Advance(VisualsManager::kApplyDelay - 0.05);
    EXPECT_EQ(Shown(visuals->TruckMeshes[0]), "factory Truck") << "not yet";
    Advance(0.1);
    EXPECT_EQ(Shown(visuals->TruckMeshes[0]), "truck1");
    EXPECT_EQ(Shown(visuals->TruckMeshes[1]), "truck1");
    EXPECT_EQ(Shown(visuals->BigTruckMesh[0]), "big5");
    EXPECT_EQ(Shown(visuals->HelicopterMainRotor[0]), "main2");
    EXPECT_EQ(Shown(visuals->HelicopterTailRotor[0]), "tail2");
    // The body stays as built even though the body material list is filled and the rotors have
    // changed.
    EXPECT_EQ(Shown(visuals->HelicopterBody[0]), "factory Body") << "the body keeps its own";
}

TEST_F(LevelLooks, AStoredLookPastItsMaterialsIsClamped) {
    // The keys are set directly and no menu is loaded, because creating the selectors would reset
    // them to 0.
    keys::CurrentOpenWorldTruck.Set(-1);
    keys::CurrentHelicopter.Set(9);
    LoadLevel();
    Advance(1);
    // Out-of-range indexes go to the nearer end: -1 becomes 0, and 9 becomes 5, the last of six.
    EXPECT_EQ(Shown(visuals->TruckMeshes[0]), "truck0");
    EXPECT_EQ(Shown(visuals->HelicopterMainRotor[0]), "main5");
    EXPECT_TRUE(
        Warned("stored CurrentHelicopter, as a look of VisualsManager.HelicopterMainRotorMaterials, 9 is "
               "outside 0..5; using 5"));
    EXPECT_TRUE(Warned("stored CurrentOpenWorldTruck, as a look of VisualsManager.TruckMaterials, -1 is outside"));
}

}  // namespace
}  // namespace fh::test
