/*
 * Sorts the touches of one step by key and merges them with the sorted pairs left from the step
 * before, which yields the enter, stay and exit events. A step runs Begin, then Add for a touch
 * followed by its AddContact calls, then Finish. live_ carries the pairs over to the next step,
 * and Forget cuts pairs out of it in between.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace fh {

void ContactTracker::Begin() {
    touches_.clear();
    points_.clear();
}

void ContactTracker::Add(Collider& a, Collider& b, bool trigger, const Vector3& relativeVelocityOfBToA,
                         bool& swapped) {
    // With a = id 9, b = id 4 and a velocity of +2, the touch is stored as (4, 9) with -2. The
    // contact points are stored just as they are given, so the caller needs swapped to supply them
    // as seen from the lower id.
    swapped = a.GetInstanceID() > b.GetInstanceID();
    Collider* lo = swapped ? &b : &a;
    Collider* hi = swapped ? &a : &b;
    Vector3 relative = swapped ? -relativeVelocityOfBToA : relativeVelocityOfBToA;
    // The point range starts empty at the current end of points_; AddContact grows only the newest
    // touch, which keeps each range contiguous.
    touches_.push_back(Touch{{lo->GetInstanceID(), hi->GetInstanceID()}, lo, hi, trigger, relative,
                             static_cast<uint32_t>(touches_.size()), static_cast<uint32_t>(points_.size()), 0});
}

void ContactTracker::Finish(std::vector<Event>& events) {
    left_.clear();
    eventPoints_.clear();
    // One pair can come from several manifolds (compound children, mesh parts):
    // equal keys end up side by side, in arrival order.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    next_.clear();
    size_t i = 0, j = 0;
    while (i < touches_.size() || j < live_.size()) {
        // Touches A, B against live pairs B, C give Enter A, Stay B, Exit C.
        bool onlyNew = j == live_.size() || (i < touches_.size() && touches_[i].key < live_[j].key);
        bool onlyOld = !onlyNew && (i == touches_.size() || live_[j].key < touches_[i].key);
        if (onlyOld) {
            Live& l = live_[j++];
            events.push_back(Event{Phase::Exit, l.trigger, l.key, std::move(l.a), std::move(l.b), {}, 0, 0});
            continue;
        }
        // The first touch of a run supplies the trigger flag and velocity; the loop below only
        // gathers the points of the rest.
        const Touch& t = touches_[i];
        const uint32_t first = static_cast<uint32_t>(eventPoints_.size());
        for (; i < touches_.size() && touches_[i].key == t.key; ++i) {
            auto from = points_.begin() + touches_[i].first;
            eventPoints_.insert(eventPoints_.end(), from, from + touches_[i].count);
        }
        const uint32_t count = static_cast<uint32_t>(eventPoints_.size()) - first;
        if (onlyNew) {
            Live live{t.key, Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger};
            events.push_back(Event{Phase::Enter, t.trigger, t.key, live.a, live.b, t.relativeVelocity, first, count});
            next_.push_back(std::move(live));
        } else {
            Live& l = live_[j++];
            // The event copies the handles, so it has to be built before l is moved into next_.
            events.push_back(Event{Phase::Stay, t.trigger, t.key, l.a, l.b, t.relativeVelocity, first, count});
            next_.push_back(std::move(l));
        }
    }
    // next_ was filled in key order, so live_ stays sorted for the binary search in IsLive.
    live_.swap(next_);
    touches_.clear();
}

void ContactTracker::Forget(const Collider& c) {
    ++generation_;
    const uint64_t id = c.GetInstanceID();
    left_.push_back(id);
    // remove_if keeps the order of the remaining pairs, so no new sort is needed.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [id](const Live& l) { return l.key.first == id || l.key.second == id; }),
                live_.end());
}

bool ContactTracker::IsLive(const Key& key) const {
    auto it = std::lower_bound(live_.begin(), live_.end(), key, [](const Live& l, const Key& k) { return l.key < k; });
    return it != live_.end() && it->key == key;
}

bool ContactTracker::LeftSinceFinish(const Key& key) const {
    return std::any_of(left_.begin(), left_.end(), [&](uint64_t id) { return id == key.first || id == key.second; });
}

void ContactTracker::Clear() {
    left_.clear();
    touches_.clear();
    points_.clear();
    eventPoints_.clear();
    live_.clear();
    next_.clear();
}

}  // namespace fh
