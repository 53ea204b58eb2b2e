/*
 * Forwards scene requests to the current engine, first turning a scene name into its build index;
 * an unknown name is logged and starts no load.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace fh::SceneManager {

void LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }

void LoadScene(std::string_view name) {
    Engine& e = Engine::Get();
    int index = e.BuildIndexOf(name);
    // A negative index means that no scene has this name.
    if (index < 0) {
        Debug::LogError("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    e.LoadScene(index);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return Engine::Get().LoadSceneAsync(buildIndex); }

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    Engine& e = Engine::Get();
    int index = e.BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("LoadSceneAsync: no scene named \"" + std::string(name) + "\"");
        // Not null, so a caller can poll it, but the engine never sees this operation: it stays at
        // progress 0 with isDone false.
        return std::make_shared<AsyncOperation>();
    }
    return e.LoadSceneAsync(index);
}

Scene* GetActiveScene() { return Engine::Get().activeScene(); }
int sceneCount() { return Engine::Get().loadedSceneCount(); }
int sceneCountInBuildSettings() { return Engine::Get().sceneCountInBuildSettings(); }

}  // namespace fh::SceneManager
