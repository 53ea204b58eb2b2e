#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fh::content {

// A scene whose content failed its checks when it was built, so it was not
// started. The builder records it here for whoever runs the game: a headless
// run stops and exits with an error status instead of playing on in a scene
// that cannot be played.
struct RefusedScene {
    int buildIndex = -1;
    std::string name;
    std::vector<std::string> errors;
};

// Records a refusal (the last one wins); one per engine, like every process-wide value.
void RefuseScene(RefusedScene refused);
// The refusal recorded since the engine was made, if any.
const std::optional<RefusedScene>& LastRefusedScene();

}  // namespace fh::content
