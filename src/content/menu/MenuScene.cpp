#include "content/menu/MenuScene.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"

namespace fh::content {

// The menu itself is not built yet: the scene says so and shows the coin wallet.
void BuildMenuScene(Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    scene.CreateGameObject("Note", canvas->transform())->AddComponent<Text>()->set_text("Main menu: not built yet");
    Text* coins = scene.CreateGameObject("CoinsText", canvas->transform())->AddComponent<Text>();
    scene.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
}

}  // namespace fh::content
