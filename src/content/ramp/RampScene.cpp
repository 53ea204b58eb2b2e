#include "content/ramp/RampScene.h"

#include "common/SceneNames.h"
#include "content/UiStyle.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "startup/Loading.h"

namespace fh::content {

namespace {

// Starts the way back once; a second press while loading changes nothing.
void GoBack(const Ref<Loading>& loader) {
    Loading* loading = loader.get();
    if (loading && !loading->IsLoading) loading->InitiateLoading();
}

}  // namespace

void BuildRampScene(Scene& scene) {
    GameObject* canvas = ui::AddCanvas(scene);
    // The screen is its own loading screen: its bar fills on the way back.
    GameObject* screen = ui::AddImage(canvas, "Loader", ui::Fill(), ui::kField)->gameObject();
    auto* loading = screen->AddComponent<Loading>();
    loading->DefaultSceneIndex = scenes::kMenu;
    ui::AddText(screen, "Title", "Stunt ramps: not built yet", ui::Centre({0, 90}, {900, 80}), ui::kTitle);
    ui::AddText(screen, "Text", "Back to the menu in a moment", ui::Centre({0, 20}, {700, 50}), ui::kBody);
    loading->LoadingFiller = ui::AddBar(screen, "LoadingBar", ui::Centre({0, -40}, {560, 24}), ui::kGold);
    Ref<Loading> loader(loading);
    ui::AddButton(screen, "BackButton", "Back to the menu", ui::Centre({0, -130}, {320, 76}))->AddListener([loader] {
        GoBack(loader);
    });
    // The screen's own clock: it leaves by itself after a few seconds.
    auto* clock = screen->AddComponent<PlayableDirector>();
    clock->set_duration(kRampNoticeSeconds + 1);
    clock->set_playOnAwake(true);
    clock->AddSignal(kRampNoticeSeconds, "back");
    clock->BindSignal("back", [loader] { GoBack(loader); });
}

}  // namespace fh::content
