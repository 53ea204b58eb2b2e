#pragma once
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fh {

// The splash screen: four progress texts over seven seconds, then an asynchronous
// load of the scene named levelName, which replaces the splash as soon as it is ready.
class SplashScript : public Behaviour {
public:
    SplashScript();

    Ref<Text> timepassStrings;
    std::string levelName;
    Ref<Slider> sld;  // part of the look only

    // The load started by the last step; empty before it.
    const std::shared_ptr<AsyncOperation>& load() const { return load_; }

    void Start() override;

    // The sequence; takes the name by value as it outlives the caller's frame.
    Sequence LoadGame(std::string sceneName);

private:
    void Show(const char* text);

    std::shared_ptr<AsyncOperation> load_;
};

}  // namespace fh
