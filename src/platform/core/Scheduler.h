#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

namespace fh {

class Object;
struct TimeState;

// Delayed work of the frame loop: own operations run by name, timed sequences, and
// delayed destruction. Everything is keyed to a component and dropped with it.
class Scheduler {
public:
    ~Scheduler();

    // `op` is one of owner's own operations; it lives as long as its owner.
    void AddInvoke(Behaviour* owner, Behaviour::OperationSlot* op, double due, long long frame, float repeatRate);
    void CancelInvokes(const Behaviour* owner);
    void CancelInvoke(const Behaviour* owner, std::string_view name);
    bool IsInvoking(const Behaviour* owner) const;
    bool IsInvoking(const Behaviour* owner, std::string_view name) const;
    void RunDueInvokes(const TimeState& time);

    unsigned long long StartSequence(Behaviour* owner, Sequence::Handle handle);
    void StopSequence(unsigned long long id);
    void StopSequences(const Behaviour* owner);
    size_t SequenceCount(const Behaviour* owner) const;
    // Resumes sequences whose wait is over (every kind but end-of-frame).
    void ResumeSequences(const TimeState& time);
    void ResumeEndOfFrame();

    void AddDelayedDestroy(Object* target, double due);
    void RunDueDestroys(const TimeState& time);

    // Drops everything (engine shutdown).
    void Clear();

private:
    struct InvokeEntry {
        Behaviour* owner;
        std::weak_ptr<const Object> alive;
        Behaviour::OperationSlot* op;  // read only while `alive` holds
        double due;
        long long frame;
        float repeatRate;  // < 0: once
        bool cancelled = false;
    };
    struct SequenceEntry {
        unsigned long long id;
        Behaviour* owner;
        std::weak_ptr<const Object> alive;
        Sequence::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct DestroyEntry {
        std::weak_ptr<Object> target;
        double due;
    };

    enum class Phase { Frame, EndOfFrame };
    void Resume(Phase phase, const TimeState* time);
    bool Ready(Sequence::Handle leaf, Phase phase, const TimeState* time) const;
    void RunEntry(SequenceEntry& e);
    void DropFaulty(SequenceEntry& e, const char* what);
    template <class Match>
    void StopMatching(Match match);
    void Compact();
    static bool Pending(const InvokeEntry& e, const Behaviour* owner);
    void Cancel(InvokeEntry& e);

    std::vector<InvokeEntry> invokes_;
    bool anyCancelled_ = false;  // some entry waits to be erased
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<DestroyEntry> destroys_;
    unsigned long long lastSequenceId_ = 0;
    int resuming_ = 0;
};

}  // namespace fh
