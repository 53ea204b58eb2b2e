#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/ContactPoint.h"

namespace fh {

class Collider;

// Turns the touching pairs of each physics step into enter / stay / exit events
// by comparing with the previous step. Pairs are held as weak handles, so a
// callback may destroy or disable anything: every delivery re-checks IsLive.
class ContactTracker {
public:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<uint64_t, uint64_t>;  // instance ids, lower first

    struct Event {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Key key;
        Ref<Collider> a, b;  // a has the lower instance id
        Vector3 relativeVelocity;  // b's velocity relative to a's
        uint32_t firstContact = 0;  // range in Contacts(), as seen from a
        uint32_t contactCount = 0;
    };

    // Starts collecting the pairs of a step.
    void Begin();
    // Records that a and b touch in this step, and whether a and b were swapped
    // to put the lower id first. Contacts added next belong to this touch.
    void Add(Collider& a, Collider& b, bool trigger, const Vector3& relativeVelocityOfBToA, bool& swapped);
    void AddContact(const ContactPoint& point) {
        points_.push_back(point);
        ++touches_.back().count;
    }
    // Compares with the previous step; appends the events in key order.
    void Finish(std::vector<Event>& events);
    // The contact points of the events of the last Finish (valid until the next one).
    const ContactPoint* Contacts(const Event& e) const { return eventPoints_.data() + e.firstContact; }

    // Ends every pair of c at once, without an exit (also the exits Finish
    // already handed out: a collider that left and came back owes none).
    void Forget(const Collider& c);
    // Whether a collider of the pair left the world since the last Finish.
    bool LeftSinceFinish(const Key& key) const;
    // Counts Forget calls: while it stands still, no collider has left the world.
    uint64_t generation() const { return generation_; }
    bool IsLive(const Key& key) const;
    void Clear();

private:
    struct Touch {
        Key key;
        Collider* a;
        Collider* b;
        bool trigger;
        Vector3 relativeVelocity;
        uint32_t order;  // arrival: the first touch of a pair gives its velocity
        uint32_t first;  // range in points_
        uint32_t count;
    };
    struct Live {
        Key key;
        Ref<Collider> a, b;
        bool trigger;
    };
    // Buffers keep their capacity from step to step: a step allocates nothing.
    std::vector<Touch> touches_;
    std::vector<ContactPoint> points_;       // of touches_, in arrival order
    std::vector<ContactPoint> eventPoints_;  // of the events, pairs merged
    std::vector<Live> live_;  // sorted by key
    std::vector<Live> next_;
    std::vector<uint64_t> left_;  // instance ids forgotten since the last Finish
    uint64_t generation_ = 0;
};

}  // namespace fh
