/*
 * Places an object along time-ordered keys, using a PlayableDirector as its clock. Enabling
 * rewinds and starts the director; each LateUpdate then reads its time, has PoseAt blend the
 * surrounding keys and lets Place write the transform.
 */
#include "content/intro/CameraTrack.h"

#include <algorithm>

#include "platform/animation/PlayableDirector.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh::content {

namespace {
// Starts and stops each move gently instead of at full speed.
float Ease(float t) { return t * t * (3 - 2 * t); }
}  // namespace

bool CameraTrack::AddKey(Key key) {
    // PoseAt's binary search needs the keys sorted. Equal times are accepted and make a jump cut.
    if (!keys_.empty() && key.time < keys_.back().time) {
        Debug::LogError(HierarchyPath() + ": CameraTrack key at " + std::to_string(key.time) +
                        " s comes before the last one (" + std::to_string(keys_.back().time) + " s); refused");
        return false;
    }
    keys_.push_back(key);
    return true;
}

CameraTrack::Pose CameraTrack::PoseAt(double time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return {keys_.front().position, keys_.front().lookAt};
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](double t, const Key& k) { return t < k.time; });
    if (next == keys_.end()) return {keys_.back().position, keys_.back().lookAt};
    const Key& a = *(next - 1);
    const Key& b = *next;
    // The next key is strictly later than `time` and the previous one is not, so the divisor is
    // above zero. Between keys at 6 and 11, time 7.25 gives 0.25, eased to about 0.156.
    float t = Ease(static_cast<float>((time - a.time) / (b.time - a.time)));
    return {Vector3::Lerp(a.position, b.position, t), Vector3::Lerp(a.lookAt, b.lookAt, t)};
}

void CameraTrack::OnEnable() {
    PlayableDirector* timeline = director.get();
    if (!timeline) {
        Debug::LogError(HierarchyPath() + ": CameraTrack.director is not set; the camera stays where it is");
        return;
    }
    timeline->set_time(0);
    timeline->Play();
    Place(0);
}

void CameraTrack::LateUpdate() {
    if (PlayableDirector* timeline = director.get()) Place(timeline->time());
}

void CameraTrack::Place(double time) {
    if (keys_.empty()) return;
    Pose pose = PoseAt(time);
    Vector3 ahead = pose.lookAt - pose.position;
    // Closer than a thousandth of a unit there is no usable direction, so the object moves and
    // keeps its rotation.
    if (ahead.sqrMagnitude() < 1e-6f) {
        transform()->set_position(pose.position);
        return;
    }
    transform()->SetPositionAndRotation(pose.position, Quaternion::LookRotation(ahead));
}

}  // namespace fh::content
