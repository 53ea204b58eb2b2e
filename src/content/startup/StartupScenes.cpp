#include "content/startup/StartupScenes.h"

#include <string>

#include "common/SceneNames.h"
#include "content/AdUnitTable.h"
#include "content/UiStyle.h"
#include "content/startup/AdServiceObjects.h"
#include "content/startup/SplashCoins.h"
#include "menu/ModeUnlockTimer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "startup/DeletePreviousData.h"
#include "startup/DidozuvuduzaDataManager.h"
#include "startup/GameEconomy.h"
#include "startup/NeverSleepInvoker.h"
#include "startup/SplashScript.h"
#include "startup/StoredKeys.h"
#include "startup/UserConsentManager.h"

namespace fh::content {

namespace {

// A quarter of an hour of play opens the secret mode for good.
constexpr float kSecretModeUnlockSeconds = 900;

// The version check comes first, so that the seeding below survives a wipe.
void AddStartupObjects(Scene& scene) {
    GameObject* startup = scene.CreateGameObject("GameStartup");
    startup->AddComponent<DeletePreviousData>();
    GameEconomy* economy = startup->AddComponent<GameEconomy>();
    economy->IntegerPreferences = {
        {keys::Truck(0).name(), 1},
        {std::string(keys::levelsUnlock.name), 0},
        {std::string(keys::CurrentOpenWorldTruck.name), 0},
    };
    startup->AddComponent<NeverSleepInvoker>();

    auto* config = scene.CreateGameObject("GameDataManager")->AddComponent<DidozuvuduzaDataManager>();
    config->_ServerGameData = ServerGameData{kDefaultTimeToForceDisplayAd, 0};

    AddAdService(scene, GameAdUnits());

    // One countdown per run: this scene loads once, and the timer survives the loads after it.
    auto* unlock = scene.CreateGameObject("ModeUnlockTimer")->AddComponent<ModeUnlockTimer>();
    unlock->TimeToUnlock = kSecretModeUnlockSeconds;
}

Button* AddBound(GameObject* panel, const char* name, const char* label, const ui::Box& box, ui::Look look,
                 UserConsentManager* consent, const char* operation) {
    Button* button = ui::AddButton(panel, name, label, box, look);
    button->Bind(consent, operation);
    return button;
}

// A framed question in the middle of the sky; a returning player sees the game's
// name there while the next scene is on its way.
void AddConsentScreen(Scene& scene) {
    auto* consent = scene.CreateGameObject("ConsentManager")->AddComponent<UserConsentManager>();
    GameObject* canvas = ui::AddCanvas(scene);
    GameObject* background = ui::AddImage(canvas, "Background", ui::Fill(), ui::kSky)->gameObject();
    ui::AddText(background, "Logo", "farmhaul", ui::Centre({0, 0}, {600, 110}), ui::kLogo);

    // Opaque, unlike the level's panels: the logo behind it must not show through the terms.
    constexpr Color kTermsPanel{ui::kPanel.r, ui::kPanel.g, ui::kPanel.b, 1.0f};
    GameObject* panel = ui::AddImage(canvas, "TermsPanel", ui::Centre({}, {680, 480}), kTermsPanel)->gameObject();
    panel->SetActive(false);  // shown only while the player has not answered
    ui::AddText(panel, "Title", "Your privacy", ui::Centre({0, 180}, {620, 60}), ui::kTitle);
    ui::AddText(panel, "Message",
                "We use your data to show ads that suit you and to improve the game. "
                "You can read how in our privacy policy.",
                ui::Centre({0, 66}, {620, 140}), ui::kBody);
    Button* privacy = AddBound(panel, "PrivacyButton", "Privacy policy", ui::Centre({0, -48}, {300, 52}),
                               ui::Look::Secondary, consent, "OpenPrivacyPolicyLink");
    AddBound(panel, "DeclineButton", "NO, THANKS", ui::Centre({-150, -162}, {270, 80}), ui::Look::Secondary, consent,
             "OnClickNo");
    AddBound(panel, "AcceptButton", "ACCEPT", ui::Centre({150, -162}, {270, 80}), ui::Look::Primary, consent,
             "OnClickYes");

    consent->TermsPanel = panel;
    consent->PrivacyButton = privacy->gameObject();
    consent->Background = background;
    consent->PrivacyPolicyLink = UserConsentManager::kPrivacyPolicyAddress;
}

}  // namespace

void BuildConsentScene(Scene& scene) {
    AddStartupObjects(scene);
    AddConsentScreen(scene);
}

void BuildSplashScene(Scene& scene) {
    GameObject* canvas = ui::AddCanvas(scene);
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kField);
    ui::AddText(canvas, "Title", "farmhaul", ui::Centre({0, 90}, {680, 120}), ui::kLogo);
    Text* progress = ui::AddText(canvas, "ProgressText", "", ui::Centre({0, -80}, {680, 50}), ui::kBody);
    GameObject* track = ui::AddImage(canvas, "Slider", ui::Centre({0, -140}, {560, 20}), ui::kTrack)->gameObject();
    Slider* slider = track->AddComponent<Slider>();
    AddCoinTray(scene, canvas);

    auto* splash = scene.CreateGameObject("Splash")->AddComponent<SplashScript>();
    splash->timepassStrings = progress;
    splash->sld = slider;
    splash->levelName = scenes::kIntroName;
}

void RegisterStartupScenes(Engine& engine) {
    engine.RegisterScene(scenes::kConsent, scenes::kConsentName, BuildConsentScene);
    engine.RegisterScene(scenes::kSplash, scenes::kSplashName, BuildSplashScene);
}

}  // namespace fh::content
