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
        Vector3 relativeVelocity;             // b's velocity relative to a's
        std::vector<ContactPoint> contacts;   // as seen from a
    };

    // Starts collecting the pairs of a step.
    void Begin();
    // Records that a and b touch in this step; returns the slot to add contacts
    // to, and whether a and b were swapped to put the lower id first.
    size_t Add(Collider& a, Collider& b, bool trigger, const Vector3& relativeVelocityOfBToA, bool& swapped);
    void AddContact(size_t slot, const ContactPoint& point) { touches_[slot].contacts.push_back(point); }
    // Compares with the previous step; appends the events in key order.
    void Finish(std::vector<Event>& events);

    // Ends every pair of c at once, without an exit.
    void Forget(const Collider& c);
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
        std::vector<ContactPoint> contacts;
    };
    struct Live {
        Key key;
        Ref<Collider> a, b;
        bool trigger;
    };
    void MergeDuplicates();

    std::vector<Touch> touches_;
    std::vector<Live> live_;  // sorted by key
    std::vector<Live> next_;
    uint64_t generation_ = 0;
};

}  // namespace fh
