#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessFixture.h"
#include "ads/AdService.h"
#include "level/AnimalDropOffPoint.h"
#include "level/AnimalPickUpPoint.h"
#include "level/BUttonpopup.h"
#include "level/Completepopww.h"
#include "level/DeliveryPoint.h"
#include "level/GameManager.h"
#include "level/GameStart.h"
#include "level/JobStats.h"
#include "level/LevelSelection.h"
#include "level/MapScreen.h"
#include "level/Pickupanimal.h"
#include "level/QuestManager.h"
#include "level/RouteTarget.h"
#include "level/SCOREMANAGER.h"
#include "common/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"

namespace fh::test {

// Stand where the menu controller, route line, map screen, sound manager and ad
// service will: they record what reaches them.
struct FakeMenu : Behaviour, ILevelSelection {
    // Holds the level for both accessors, so a test can preset it and later read back a value
    // written through the interface.
    int level = 0;
    int chosenLevel() const override { return level; }
    void set_chosenLevel(int l) override { level = l; }
    // Registration is what lets LoadMenu find this object again through LevelSelection::Last().
    void Awake() override { LevelSelection::Register(*this, *this); }
};

// Remembers the current target in `end` and the history of SetTarget calls in `aimed`.
// BuildGameController also hands this object to the game controller directly as MapTarget.
struct FakeRoute : Behaviour, IRouteTarget {
    Ref<GameObject> end;
    // One entry per SetTarget call, in call order, holding the target's name at that moment, or
    // "none" for a null target. Aiming at PickUpPoint and then clearing gives {"PickUpPoint",
    // "none"}.
    std::vector<std::string> aimed;
    void SetTarget(GameObject* target) override {
        end = target;
        aimed.push_back(target ? target->name() : "none");
    }
    GameObject* endTransform() const override { return end.get(); }
    // Changes the target without adding to `aimed`, so a test that counts entries there sees
    // SetTarget calls and not these assignments.
    void set_endTransform(GameObject* target) override { end = target; }
    void Awake() override { RouteTarget::Register(*this, *this); }
};

// Keeps the last player and camera it was given. It registers nowhere itself; the game controller
// gets it through MapInterface.
struct FakeMap : Behaviour, IMapScreen {
    Ref<GameObject> player;
    Camera* camera = nullptr;
    void set_player(GameObject* p) override { player = p; }
    void set_camera(Camera* c) override { camera = c; }
};

// Replaces four sounds of the real manager with log entries; whatever else SoundManager does is
// inherited unchanged.
struct FakeSounds : SoundManager {
    std::vector<std::string> played;
    void PlayButtonClickSound() override { played.push_back("click"); }
    void PlayTriggerSound() override { played.push_back("trigger"); }
    void PlayGameWinSound() override { played.push_back("win"); }
    // The two feet are logged under different names, so Count("left foot") does not include right
    // steps.
    void PlayFootSound(bool right) override { played.push_back(right ? "right foot" : "left foot"); }
    // Matches whole entries exactly: after "click", "win", "click", Count("click") is 2 and
    // Count("cli") is 0.
    int Count(std::string_view what) const { return static_cast<int>(std::count(played.begin(), played.end(), what)); }
};

// Logs the requests that show, hide or initialize ads, while the two availability queries answer
// from flags and leave no entry in `calls`. Both flags start false, so a test must set one before
// the matching ad counts as available.
struct FakeAds : Behaviour, IAdService {
    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;
    // The reward callback is kept here and not run, so the reward is granted when the test calls
    // pendingReward() itself. A second ShowRewardedVideo replaces the callback of the first.
    std::function<void()> pendingReward;
    void initialize(bool) override { calls.push_back("initialize"); }
    void ShowSmartBanner() override { calls.push_back("ShowSmartBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsRewardedVideoAvailable() override { return rewardedReady; }
    void ShowRewardedVideo(std::function<void()> onReward) override {
        calls.push_back("ShowRewardedVideo");
        pendingReward = std::move(onReward);
    }
    bool IsInterstitialAvailable() override { return interstitialReady; }
    // The callback is dropped, so code that waits for an interstitial to finish is not called
    // back.
    void ShowInterstitial(std::function<void()>) override { calls.push_back("ShowInterstitial"); }
    void Awake() override { AdService::Register(*this, *this); }
    int Count(std::string_view what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }
};

// One quest of the fixture's list.
struct QuestSetup {
    int type = 0;       // 0 drop-off, 1 delivery, other nothing
    int character = 0;  // 0 truck, 1 big truck, 2 helicopter, other none
    int animal = 0;
};

// Places of the fixture's quest markers: quest record r sits on its own strip.
inline Vector3 PickUpPlace(int r) { return {r * 100.0f, 0, 100}; }
// Lies halfway between pick-up (z 100) and drop-off (z 200). For record 2 the strip is x = 200,
// with its stops at z 100, 150, 200 and 300.
inline Vector3 ResumePlace(int r) { return {r * 100.0f, 0, 150}; }
inline Vector3 DropOffPlace(int r) { return {r * 100.0f, 0, 200}; }
inline Vector3 DeliveryPlace(int r) { return {r * 100.0f, 0, 300}; }
// Starts lie on a row of their own at z -50, ten units apart: index 7 is at (70, 0, -50).
inline Vector3 LevelStartPlace(int i) { return {i * 10.0f, 0, -50}; }
// At least 300 units in x from the nearest parked vehicle (x -200) and 500 from strip 0, so a
// vehicle put here is clear of the quest markers.
inline constexpr Vector3 kFarAway{-500, 0, -500};

// A small level: the game controller, the quest manager with one record per quest
// (each with its markers), the vehicles as bodies tagged "Player", the target
// volumes as triggers of the physics world, the panels, and the stand-ins above.
// The level scene is built by a scene builder so that every designer field is set
// before the components are created, as in a real scene.
class LevelFixture : public HeadlessFixture {
protected:
    // The base SetUp goes first because engine() is used right after it. If the physics world is
    // absent, ASSERT_NE ends SetUp there and the test body does not run.
    void SetUp() override {
        HeadlessFixture::SetUp();
        world_ = engine().GetService<PhysicsWorld>();
        ASSERT_NE(world_, nullptr) << "the standard engine has a physics world";
        world_->set_gravity(Vector3::zero());  // vehicles stand still unless moved
    }

    // Loads a menu scene whose controller holds `level`, as the player left it.
    void LoadMenu(int level) {
        // The level is captured by value, so the registered builder does not depend on this
        // function's argument staying alive.
        engine().RegisterScene(3, "Menu", [level](Scene& s) {
            s.CreateGameObject("MainMenu")->AddComponent<FakeMenu>()->level = level;
        });
        engine().LoadSceneNow(3);
        menu = LevelSelection::Last() ? dynamic_cast<FakeMenu*>(LevelSelection::Last()) : nullptr;
    }

    // Builds and loads the level scene. `listLength` repeats the records to make a
    // longer quest list (quest i uses record i % quests.size()).
    void LoadLevel(std::vector<QuestSetup> quests, int listLength = -1, std::function<void()> beforeCreation = {}) {
        // The builder takes no arguments beyond the scene, so these members must be filled before
        // LoadSceneNow. A negative listLength means one quest per record. A positive one needs at
        // least one record, because the list index is taken modulo the number of records.
        setups_ = std::move(quests);
        listLength_ = listLength < 0 ? static_cast<int>(setups_.size()) : listLength;
        beforeCreation_ = std::move(beforeCreation);
        engine().RegisterScene(4, "Level", [this](Scene& s) { BuildLevel(s); });
        engine().LoadSceneNow(4);
    }

    // Frames until the start sequence has launched the quest (start, "1", launch).
    void RunStartSequence() { Step(3); }

    // A new object in the loaded level (the base fixture's Create would replace the level).
    static GameObject* Spawn(std::string name) { return GameObject::Create(std::move(name)); }

    // ---- driving
    static void MoveTo(GameObject* go, Vector3 p) { go->transform()->set_position(p); }
    // Null while the game controller has no active player. VehicleBody allows for that, but
    // DriveInto and DriveOut need an active vehicle.
    GameObject* Vehicle() const { return game->ActivePlayer.get(); }
    Rigidbody* VehicleBody() const { return Vehicle() ? Vehicle()->GetComponent<Rigidbody>() : nullptr; }
    // Uses the point's position at the time of the call, so the quest must have placed the point
    // already. The move sets the transform and runs no frame; step the engine afterwards to let
    // components react.
    void DriveInto(GameObject* point) { MoveTo(Vehicle(), point->transform()->position()); }
    void DriveOut() { MoveTo(Vehicle(), kFarAway); }
    float MeterFill() const { return game->RescueMeterFill->fillAmount(); }

    // ---- analytics
    bool Sent(std::string_view name) const { return SentCount(name) > 0; }
    // Compares each analytics trace line as a whole with `name`, so a name that is just part of a
    // line is not counted.
    int SentCount(std::string_view name) const {
        auto lines = TraceLines("analytics");
        return static_cast<int>(std::count(lines.begin(), lines.end(), name));
    }

    // The index is a record number, not a place in the quest list: with 2 records, quest 3 uses
    // Record(1). It is not range-checked, so r must be from 0 to records.size() - 1.
    JobStats* Record(int r) const { return records[static_cast<size_t>(r)]; }

    // The pointers below do not own what they point to. They are null until a scene is built:
    // LoadMenu sets `menu`, and LoadLevel sets the rest.
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    EconomyManager* wallet = nullptr;
    FakeMenu* menu = nullptr;
    FakeRoute* route = nullptr;
    FakeMap* map = nullptr;
    FakeSounds* sounds = nullptr;
    FakeAds* ads = nullptr;
    GameStart* start = nullptr;
    SCOREMANAGER* score = nullptr;
    std::vector<JobStats*> records;
    // Same objects, in the same order, as the AnimalDecoys lists of the game controller (carried)
    // and of the quest manager (waiting), so index i in a test matches index i in the game.
    std::vector<GameObject*> carriedAnimals, waitingAnimals;
    GameObject* startPanel = nullptr;
    GameObject* pickUpPanel = nullptr;
    GameObject* workShopPanel = nullptr;
    GameObject* completePanel = nullptr;
    Text* startNumber = nullptr;
    Text* instruction = nullptr;

private:
    // Creates an object in the scene being built, so scene_ must be set first. Without a parent it
    // becomes a root object, and `active` gives the state it has when play begins.
    GameObject* Obj(std::string name, GameObject* parent = nullptr, bool active = true, Vector3 at = {}) {
        GameObject* go = scene_->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->transform()->set_position(at);
        go->SetActive(active);
        return go;
    }
    Text* TextObj(std::string name, GameObject* parent) { return Obj(std::move(name), parent)->AddComponent<Text>(); }

    // Vehicles start inactive at their own parking places and have a solid box, not a trigger. At
    // 2 x 2 x 4 it fits inside the 8 x 4 x 8 volumes when both share an origin, which is how
    // DriveInto places them.
    GameObject* VehicleObj(std::string name, Vector3 at) {
        GameObject* go = Obj(std::move(name), nullptr, false, at);
        go->set_tag("Player");
        go->AddComponent<BoxCollider>()->set_size({2, 2, 4});
        go->AddComponent<Rigidbody>();
        return go;
    }

    template <class Point>
    Point* Volume(std::string name) {
        // Volumes start inactive and at the default position; the places of a quest live in its
        // record's markers. The point type must offer Particles and MapSprite fields, which
        // receive child objects here.
        GameObject* go = Obj(std::move(name), nullptr, false);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({8, 4, 8});
        box->set_isTrigger(true);
        Point* point = go->AddComponent<Point>();
        point->Particles = Obj("Particles", go);
        point->MapSprite = Obj("MapSprite", go);
        return point;
    }

    // The camera sits either on the rig itself or on a child named "Lens". The truck rigs use the
    // child and the helicopter and farm owner rigs do not, so code that looks up the camera meets
    // both layouts.
    GameObject* CameraRig(std::string name, bool cameraOnChild) {
        GameObject* rig = Obj(std::move(name), nullptr, false);
        (cameraOnChild ? Obj("Lens", rig) : rig)->AddComponent<Camera>();
        return rig;
    }

    // The order matters: Obj needs scene_, the game controller is given `route` and `map`, and
    // BuildPanels writes into `quests`.
    void BuildLevel(Scene& s) {
        scene_ = &s;
        route = Obj("RouteLine")->AddComponent<FakeRoute>();
        sounds = Obj("SoundManager")->AddComponent<FakeSounds>();
        ads = Obj("AdsManager")->AddComponent<FakeAds>();
        wallet = Obj("Wallet")->AddComponent<EconomyManager>();
        map = Obj("MapScreen")->AddComponent<FakeMap>();
        BuildGameController();
        BuildQuestManager();
        BuildPanels();
        // Runs last, when every fixture pointer is filled, so a test can change any designer field
        // through `game`, `quests` or `score` and have its value replace the default set above.
        if (beforeCreation_) beforeCreation_();
    }

    // Fills the controller's designer fields. Objects made with `false` start inactive, so finding
    // one active later shows that something switched it on; those left active serve the opposite
    // check.
    void BuildGameController() {
        game = Obj("GameManager")->AddComponent<GameManager>();
        game->MapTarget = route;
        game->MapInterface = map;
        game->TruckPlayer = VehicleObj("TruckPlayer", {-100, 0, -100});
        game->TruckPlayerjeep = VehicleObj("TruckPlayerjeep", {-120, 0, -100});
        game->TruckPlayerpickup = VehicleObj("TruckPlayerpickup", {-140, 0, -100});
        game->TruckPlayerhighway = VehicleObj("TruckPlayerhighway", {-160, 0, -100});
        game->BigTruckPlayer = VehicleObj("BigTruckPlayer", {-180, 0, -100});
        game->HelicopterPlayer = VehicleObj("HelicopterPlayer", {-200, 0, -100});
        // The decoys stand active 20 units in z from their inactive vehicles, so a test can tell
        // the two apart by position as well as by state.
        game->TruckDecoy = Obj("TruckDecoy", nullptr, true, {-100, 0, -80});
        game->BigTruckDecoy = Obj("BigTruckDecoy", nullptr, true, {-180, 0, -80});
        game->HelicopterDecoy = Obj("HelicopterDecoy", nullptr, true, {-200, 0, -80});
        for (int i = 0; i <= 10; ++i)
            game->Levelstart.push_back(Obj("LevelStart" + std::to_string(i), nullptr, true, LevelStartPlace(i)));
        game->TruckCamera = CameraRig("TruckCamera", true);
        game->BigTruckCamera = CameraRig("BigTruckCamera", true);
        game->HelicopterCamera = CameraRig("HelicopterCamera", false);
        game->FarmOwnerCamera = CameraRig("FarmOwnerCamera", false);
        // The loop goes over addresses of fields, so each one gets its own separate object. The
        // fields must all have the same type for the braced list to compile.
        for (auto* field : {&game->FarmOwnerPlayer, &game->TruckDriverPlayer, &game->BigTruckDriverPlayer,
                            &game->HelicopterPilotPlayer, &game->FarmOwnerPlayerControls,
                            &game->TruckDriverPlayerControls,
                            &game->TruckDriverCamera, &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera,
                            &game->HelicopterPilotPlayerControls, &game->HelicopterPilotCamera})
            *field = Obj("OnFoot");
        // The loop above gave every object the name "OnFoot". This one gets its own name so that
        // it can be recognized where names are recorded, as in FakeRoute::aimed.
        game->FarmOwnerPlayer->set_name("FarmOwnerPlayer");
        game->StartingTransform = Obj("StartingTransform", nullptr, true, {5, 0, 5});
        game->TruckControls = Obj("TruckControls", nullptr, false);
        game->BigTruckControls = Obj("BigTruckControls", nullptr, false);
        game->HelicopterControls = Obj("HelicopterControls", nullptr, false);
        game->AllControls = Obj("AllControls", nullptr, false);
        game->PlayerHUD = Obj("PlayerHUD", nullptr, false);
        game->PlayerHudItems = Obj("PlayerHudItems");
        game->SubControls = Obj("SubControls");
        game->controls = Obj("controls");
        game->controlsalltime = Obj("controlsalltime", nullptr, false);
        game->maap = Obj("maap", nullptr, false);
        game->NavigationMap = Obj("NavigationMap");
        game->HelicopterCage = Obj("HelicopterCage", nullptr, false);
        game->RescueMeter = Obj("RescueMeter", nullptr, false);
        Image* fill = Obj("RescueMeterFill", game->RescueMeter.get())->AddComponent<Image>();
        // Starts empty, so MeterFill() reads 0 until the game fills the meter.
        fill->set_fillAmount(0);
        game->RescueMeterFill = fill;
        for (int i = 0; i < 2; ++i) game->levelpointsone.push_back(Obj("LevelPoint" + std::to_string(i)));
        for (int i = 0; i < 2; ++i) {
            carriedAnimals.push_back(Obj("CarriedAnimal" + std::to_string(i), nullptr, false));
            game->AnimalDecoys.push_back(carriedAnimals.back());
        }
        game->PauseWindow = Obj("PauseWindow", nullptr, false);
        game->RewardedCoinsAddedWindow = Obj("RewardedCoinsAddedWindow", nullptr, false);
        game->RewardedVideoNotAvailableWindow = Obj("RewardedVideoNotAvailableWindow", nullptr, false);
        game->SecretModePromptWindow = Obj("SecretModePromptWindow", nullptr, false);
    }

    // Builds one quest record with its markers on strip r. The markers are children of the
    // record's object, and every scene object belongs to this record alone.
    JobStats* RecordObj(int r, const QuestSetup& setup) {
        GameObject* go = Obj("Job" + std::to_string(r));
        auto* job = go->AddComponent<JobStats>();
        job->QuestType = setup.type;
        job->QuestCharacter = setup.character;
        job->AnimalType = setup.animal;
        job->PickUpPosition = Obj("PickUpPosition", go, true, PickUpPlace(r));
        // The pick-up marker is scaled 1.5 and the drop-off marker 2 in x and z, so a scale seen
        // elsewhere tells which marker it came from.
        job->PickUpPosition->transform()->set_localScale({1.5f, 1, 1.5f});
        job->PickUpResumePoint = Obj("PickUpResumePoint", go, true, ResumePlace(r));
        job->DropOffPosition = Obj("DropOffPosition", go, true, DropOffPlace(r));
        job->DropOffPosition->transform()->set_localScale({2, 1, 2});
        job->IntermediateDropOffPosition = Obj("IntermediateDropOffPosition", go, true, DeliveryPlace(r));
        job->VehicleEntryPointPosition = Obj("VehicleEntryPointPosition", go, true, {r * 100.0f, 0, 50});
        // The two animal places are offset differently from the pick-up marker: for record 1 they
        // are (103, 0, 100) here and (101, 0, 101) below. The turns of 90 and 45 degrees likewise
        // separate the pick-up pose from the drop-off pose.
        job->AnimalPosition = Obj("AnimalPosition", go, true, PickUpPlace(r) + Vector3{3, 0, 0});
        job->pickpositionanimal = Obj("pickpositionanimal", go, true, PickUpPlace(r) + Vector3{1, 0, 1});
        job->pickpositionanimal->transform()->set_eulerAngles({0, 90, 0});
        job->droppositionanimal = Obj("droppositionanimal", go, true, DropOffPlace(r) + Vector3{1, 0, 1});
        job->droppositionanimal->transform()->set_eulerAngles({0, 45, 0});
        job->ArrowActvice = Obj("ArrowActvice", go, false);
        job->ArrowBackActive = Obj("ArrowBackActive", go, false);
        // Starts active, unlike the arrows and cutscene objects around it, so a change here shows
        // as switching off.
        job->Qauestendscen = Obj("Qauestendscen", go);
        job->PickupCutscene = Obj("PickupCutscene", go, false);
        job->PickUpCutSceneTime = 4;
        for (auto* field : {&job->animals, &job->animalspath, &job->cameraanimals, &job->animalsload,
                            &job->animalspathload, &job->cameraanimalsload})
            *field = Obj("SceneObject", go, false);
        return job;
    }

    // Creates each record once and then fills the quest list with pointers to them.
    void BuildQuestManager() {
        quests = Obj("QuestManager")->AddComponent<QuestManager>();
        for (size_t r = 0; r < setups_.size(); ++r) records.push_back(RecordObj(static_cast<int>(r), setups_[r]));
        // Repeats share the same record object: 2 records and a list length of 5 give records 0,
        // 1, 0, 1, 0, so anything changed on record 0 during quest 0 is still there in quests 2
        // and 4.
        for (int i = 0; i < listLength_; ++i) quests->Jobs.push_back(records[static_cast<size_t>(i) % records.size()]);
        // The quest manager's fields take the objects, while Volume returns the point component,
        // hence gameObject().
        quests->PickUpPoint = Volume<AnimalPickUpPoint>("PickUpPoint")->gameObject();
        quests->DropOffPoint = Volume<AnimalDropOffPoint>("DropOffPoint")->gameObject();
        quests->DeliveryPoint = Volume<DeliveryPoint>("DeliveryPoint")->gameObject();
        quests->VehicleEntryPoint = Obj("VehicleEntryPoint", nullptr, false);
        for (int i = 0; i < 2; ++i) {
            waitingAnimals.push_back(Obj("WaitingAnimal" + std::to_string(i), nullptr, false));
            quests->AnimalDecoys.push_back(waitingAnimals.back());
        }
        quests->QuestInstructionBox = Obj("QuestInstructionBox", nullptr, false);
        instruction = TextObj("QuestInstructionText", quests->QuestInstructionBox.get());
        quests->QuestInstructionText = instruction;
        quests->Fader = Obj("Fader", nullptr, false);
        quests->Faderpickanimals = Obj("Faderpickanimals", nullptr, false);
        quests->truckbackdoor = Obj("TruckBackDoor")->AddComponent<Animator>();
        quests->truckbackdoorA = Obj("TruckBackDoorA")->AddComponent<Animator>();
        quests->startengine = Obj("startengine", nullptr, false);
        quests->isloadnext = Obj("isloadnext", nullptr, false);
        // Home0 starts inactive and Home1 active, so a change to either one is visible.
        for (int i = 0; i < 2; ++i) quests->homee.push_back(Obj("Home" + std::to_string(i), nullptr, i == 1));
    }

    // Creates the panels inactive, each with its component and text fields, and hands them to the
    // quest manager, which must exist by now.
    void BuildPanels() {
        startPanel = Obj("StartPanel", nullptr, false);
        start = startPanel->AddComponent<GameStart>();
        startNumber = TextObj("Number", startPanel);
        start->isnumber = startNumber;
        start->tesdiscription = TextObj("Description", startPanel);
        start->continuebutton = Obj("StartContinue", nullptr, false);
        quests->startpannel = startPanel;

        pickUpPanel = Obj("PickUpPanel", nullptr, false);
        auto* pick = pickUpPanel->AddComponent<Pickupanimal>();
        pick->isnumber = TextObj("Number", pickUpPanel);
        // Both buttons are children of the panel, whereas the other panels' continue buttons are
        // root objects. One starts inactive and the other active, so a swap between them can be
        // observed.
        pick->continuebutton = Obj("PickUpContinue", pickUpPanel, false);
        pick->continuebuttonaaa = Obj("PickUpContinueAaa", pickUpPanel);
        quests->pickuppannel = pickUpPanel;

        workShopPanel = Obj("WorkShopPanel", nullptr, false);
        auto* shop = workShopPanel->AddComponent<BUttonpopup>();
        shop->isnumber = TextObj("Number", workShopPanel);
        shop->continuebutton = Obj("WorkShopContinue", nullptr, false);
        quests->pickuppanneltypershop = workShopPanel;

        completePanel = Obj("CompletePanel", nullptr, false);
        // This panel carries two components, each with a continue button of its own:
        // CompleteContinue belongs to Completepopww and ScoreContinue to SCOREMANAGER. A test must
        // check the one that matches the component it is testing.
        auto* done = completePanel->AddComponent<Completepopww>();
        done->isnumber = TextObj("Number", completePanel);
        done->continuebutton = Obj("CompleteContinue", nullptr, false);
        score = completePanel->AddComponent<SCOREMANAGER>();
        score->SCoreVAlue = TextObj("Score", completePanel);
        score->endSCoreVAlue = TextObj("EndScore", completePanel);
        score->levelstext = TextObj("Levels", completePanel);
        score->Timetext = TextObj("Time", completePanel);
        score->continuebutton = Obj("ScoreContinue", nullptr, false);
        score->growthrate = 10;
        quests->completepannel = completePanel;
    }

    PhysicsWorld* world_ = nullptr;
    // Set at the start of BuildLevel for Obj to use. Objects added after loading go through Spawn
    // instead.
    Scene* scene_ = nullptr;
    std::vector<QuestSetup> setups_;
    int listLength_ = 0;
    // Empty by default, in which case BuildLevel skips it.
    std::function<void()> beforeCreation_;
};

}  // namespace fh::test
