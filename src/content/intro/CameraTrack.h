#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {
class PlayableDirector;
}

namespace fh::content {

// Moves its object (a camera) along keyed places as a timeline plays: at each
// key's time it stands at the key's place looking at the key's point, and in
// between it eases from one key to the next. The timeline has no camera tracks of
// its own; this is the cutscenes' camera move. Shown again, it plays its timeline
// from the start, so a cutscene shown twice plays twice.
class CameraTrack : public Behaviour {
public:
    struct Key {
        double time = 0;  // seconds into the timeline
        Vector3 position;
        Vector3 lookAt;
    };
    struct Pose {
        Vector3 position;
        Vector3 lookAt;
    };

    Ref<PlayableDirector> director;

    // Appends a key; a key earlier than the last one is refused with an error line.
    bool AddKey(Key key);
    const std::vector<Key>& keys() const { return keys_; }
    // Where the track stands `time` seconds in: the first key before it, the last after it.
    Pose PoseAt(double time) const;

    void OnEnable() override;
    // After the timeline's own step, so the camera shows this frame's time.
    void LateUpdate() override;

private:
    void Place(double time);

    std::vector<Key> keys_;
};

}  // namespace fh::content
