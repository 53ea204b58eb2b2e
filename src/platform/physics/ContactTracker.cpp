#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace fh {

void ContactTracker::Begin() { touches_.clear(); }

size_t ContactTracker::Add(Collider& a, Collider& b, bool trigger, const Vector3& relativeVelocityOfBToA,
                           bool& swapped) {
    swapped = a.GetInstanceID() > b.GetInstanceID();
    Collider* lo = swapped ? &b : &a;
    Collider* hi = swapped ? &a : &b;
    Vector3 relative = swapped ? -relativeVelocityOfBToA : relativeVelocityOfBToA;
    touches_.push_back(Touch{{lo->GetInstanceID(), hi->GetInstanceID()}, lo, hi, trigger, relative, {}});
    return touches_.size() - 1;
}

void ContactTracker::MergeDuplicates() {
    // One pair can come from several manifolds (compound children, mesh parts).
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    size_t out = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (out > 0 && touches_[out - 1].key == touches_[i].key) {
            auto& into = touches_[out - 1].contacts;
            into.insert(into.end(), touches_[i].contacts.begin(), touches_[i].contacts.end());
            continue;
        }
        if (out != i) touches_[out] = std::move(touches_[i]);
        ++out;
    }
    touches_.resize(out);
}

void ContactTracker::Finish(std::vector<Event>& events) {
    MergeDuplicates();
    next_.clear();
    size_t i = 0, j = 0;
    while (i < touches_.size() || j < live_.size()) {
        bool onlyNew = j == live_.size() || (i < touches_.size() && touches_[i].key < live_[j].key);
        bool onlyOld = !onlyNew && (i == touches_.size() || live_[j].key < touches_[i].key);
        if (onlyNew) {
            Touch& t = touches_[i++];
            Live live{t.key, Ref<Collider>(t.a), Ref<Collider>(t.b), t.trigger};
            events.push_back(Event{Phase::Enter, t.trigger, t.key, live.a, live.b, t.relativeVelocity, std::move(t.contacts)});
            next_.push_back(std::move(live));
        } else if (onlyOld) {
            Live& l = live_[j++];
            events.push_back(Event{Phase::Exit, l.trigger, l.key, std::move(l.a), std::move(l.b), {}, {}});
        } else {
            Touch& t = touches_[i++];
            Live& l = live_[j++];
            events.push_back(Event{Phase::Stay, t.trigger, t.key, l.a, l.b, t.relativeVelocity, std::move(t.contacts)});
            next_.push_back(std::move(l));
        }
    }
    live_.swap(next_);
    touches_.clear();
}

void ContactTracker::Forget(const Collider& c) {
    ++generation_;
    const uint64_t id = c.GetInstanceID();
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [id](const Live& l) { return l.key.first == id || l.key.second == id; }),
                live_.end());
}

bool ContactTracker::IsLive(const Key& key) const {
    auto it = std::lower_bound(live_.begin(), live_.end(), key, [](const Live& l, const Key& k) { return l.key < k; });
    return it != live_.end() && it->key == key;
}

void ContactTracker::Clear() {
    touches_.clear();
    live_.clear();
    next_.clear();
}

}  // namespace fh
