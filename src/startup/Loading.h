#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace fh {

// A loading screen: shown by whoever changes scene (after setting DefaultSceneIndex),
// it starts an asynchronous load and fills its bar with the load's progress.
class Loading : public Behaviour {
public:
    Loading();

    int DefaultSceneIndex = 0;
    bool LoadDefaultScene = false;
    Ref<Image> LoadingFiller;
    std::shared_ptr<AsyncOperation> LoaderSync;
    bool IsLoading = false;

    void Start() override;
    void Update() override;

    void InitiateLoading();
    void InitiateLoading(int Index);
};

}  // namespace fh
