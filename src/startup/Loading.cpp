/*
 * Starts an asynchronous scene load, from Start or on request, and copies its progress to the bar
 * in Update.
 */
#include "startup/Loading.h"

namespace fh {

Loading::Loading() {
    Operation("InitiateLoading", [this] { InitiateLoading(); });
}

void Loading::Start() {
    if (LoadDefaultScene) InitiateLoading();
}

void Loading::InitiateLoading() { InitiateLoading(DefaultSceneIndex); }

void Loading::InitiateLoading(int Index) {
    IsLoading = true;
    LoaderSync = SceneManager::LoadSceneAsync(Index);
}

void Loading::Update() {
    // Before a load begins there is no progress to show.
    if (!IsLoading || !LoaderSync) return;
    if (Image* filler = LoadingFiller.get()) filler->set_fillAmount(LoaderSync->progress());
}

}  // namespace fh
