#include "music/BarVisulization.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

BarVisulization::BarVisulization() { Operation("ChangeSound", [this] { ChangeSound(); }); }

void BarVisulization::Awake() { source_ = GetComponent<AudioSource>(); }

void BarVisulization::ChangeSound() {
    if (clips.empty()) {
        Debug::LogWarning("BarVisulization \"" + HierarchyPath() + "\": no clips to step through");
        return;
    }
    const int count = static_cast<int>(clips.size());
    // Past the last clip, or an index that was never inside the list: round to the first.
    index = index >= count - 1 || index < -1 ? 0 : index + 1;
    AudioSource* source = source_.get();
    if (!source) {
        Debug::LogWarning("BarVisulization \"" + HierarchyPath() + "\": no audio source to play clip " +
                          std::to_string(index));
        return;
    }
    source->set_clip(clips[static_cast<size_t>(index)]);
    source->Play();
}

}  // namespace fh
