#include "app/PlaceholderScenes.h"

#include "platform/core/GameObject.h"

namespace fh::app {

void RegisterPlaceholderScenes(Engine& engine) {
    // Scene 0 comes with the start-up content; until then an empty consent scene
    // keeps the frame loop, the store and the tracing testable end to end.
    if (engine.BuildIndexOf("Consent") < 0)
        engine.RegisterScene(0, "Consent", [](Scene& s) { s.CreateGameObject("ConsentPlaceholder"); });
}

}  // namespace fh::app
