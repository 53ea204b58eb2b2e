#include "content/startup/StartupScenes.h"

#include <string>

#include "common/SceneNames.h"
#include "content/startup/ConsentLayout.h"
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

// Forced ad breaks in the level until the remote configuration says otherwise.
constexpr float kDefaultTimeToForceDisplayAd = 120.0f;

Text* AddText(Scene& scene, const char* name, Transform* parent, std::string text) {
    Text* t = scene.CreateGameObject(name, parent)->AddComponent<Text>();
    t->set_text(std::move(text));
    return t;
}

Button* AddButton(Scene& scene, const char* name, Transform* parent, const char* label, Behaviour* target,
                  const char* operation) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<Image>();
    Button* button = go->AddComponent<Button>();
    button->Bind(target, operation);
    AddText(scene, "Label", go->transform(), label);
    return button;
}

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
}

void AddConsentScreen(Scene& scene) {
    auto* consent = scene.CreateGameObject("ConsentManager")->AddComponent<UserConsentManager>();
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* background = scene.CreateGameObject("Background", canvas->transform());
    background->AddComponent<Image>();

    GameObject* panel = scene.CreateGameObject("TermsPanel", canvas->transform());
    panel->SetActive(false);  // shown only while the player has not answered
    AddText(scene, "Title", panel->transform(), "Your privacy");
    AddText(scene, "Message", panel->transform(),
            "We use your data to show ads that suit you and to improve the game. "
            "You can read how in our privacy policy.");
    AddButton(scene, "AcceptButton", panel->transform(), "ACCEPT", consent, "OnClickYes");
    AddButton(scene, "DeclineButton", panel->transform(), "NO, THANKS", consent, "OnClickNo");
    Button* privacy =
        AddButton(scene, "PrivacyButton", panel->transform(), "Privacy policy", consent, "OpenPrivacyPolicyLink");

    consent->TermsPanel = panel;
    consent->PrivacyButton = privacy->gameObject();
    consent->Background = background;
    consent->PrivacyPolicyLink = UserConsentManager::kPrivacyPolicyAddress;
    LayOutConsentScreen(*canvas);
}

}  // namespace

void BuildConsentScene(Scene& scene) {
    AddStartupObjects(scene);
    AddConsentScreen(scene);
}

void BuildSplashScene(Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    scene.CreateGameObject("Background", canvas->transform())->AddComponent<Image>();
    AddText(scene, "Title", canvas->transform(), "farmhaul");
    Text* progress = AddText(scene, "ProgressText", canvas->transform(), "");
    Slider* slider = scene.CreateGameObject("Slider", canvas->transform())->AddComponent<Slider>();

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
