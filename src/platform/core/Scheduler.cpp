/*
 * Keeps three lists of delayed work (named operations, coroutines, destructions) and tests their
 * entries against the clock when a Run or Resume method is called. Invoke and sequence entries
 * pair a raw owner pointer with a weak one that tells whether the owner still exists. Work run
 * from a pass may add or stop other work, so passes fix their length beforehand and finished
 * entries are marked first, erased later. The scheduler owns the coroutine frames it is given and
 * destroys them when they finish, are stopped or lose their owner.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
// Frame times are sums of 1/60 s steps; a due time of exactly 2 s must be met at the
// frame that reaches 2 s, not one later because of rounding.
constexpr double kTimeSlack = 1e-6;

// The order matters: `owner` may dangle once the weak pointer has expired, so it is dereferenced
// only after that test.
bool Alive(const std::weak_ptr<const Object>& alive, const Object* owner) {
    return !alive.expired() && !owner->destroyed();
}
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::AddInvoke(Behaviour* owner, Behaviour::OperationSlot* op, double due, long long frame,
                          float repeatRate) {
    invokes_.push_back(InvokeEntry{owner, owner->weak_from_this(), op, due, frame, repeatRate});
}

bool Scheduler::Pending(const InvokeEntry& e, const Behaviour* owner) {
    // An entry of a component since freed may name an address reused by `owner`.
    return e.owner == owner && !e.cancelled && !e.alive.expired();
}

void Scheduler::Cancel(InvokeEntry& e) {
    e.cancelled = true;
    anyCancelled_ = true;
}

void Scheduler::CancelInvokes(const Behaviour* owner) {
    for (auto& e : invokes_)
        if (e.owner == owner) Cancel(e);
}

// Cancels every pending entry of that name. Pending is tested first because `op` dies with its
// owner.
void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
    for (auto& e : invokes_)
        if (Pending(e, owner) && e.op->name == name) Cancel(e);
}

bool Scheduler::IsInvoking(const Behaviour* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& e) { return Pending(e, owner); });
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](auto& e) { return Pending(e, owner) && e.op->name == name; });
}

void Scheduler::RunDueInvokes(const TimeState& time) {
    // Invokes added by an operation land behind this count and wait for the next call.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled) continue;
        if (!Alive(e.alive, e.owner)) {
            Cancel(e);
            continue;
        }
        // Needs both a later frame than the stored one and the due time: with due 2.0, a clock of
        // 1.9999995 passes.
        if (time.frameCount <= e.frame || time.time + kTimeSlack < e.due) continue;
        Behaviour* owner = e.owner;
        Behaviour::OperationSlot* op = e.op;
        // The entry is updated before the run, so an operation that asks IsInvoking or cancels
        // itself meets the new state. A repeat advances from its due time, not from the clock: due
        // 1.0 with rate 0.5 at time 2.1 runs once and becomes 1.5, then catches up one run per
        // frame.
        if (e.repeatRate < 0) {
            Cancel(e);
        } else {
            e.due += e.repeatRate;
            e.frame = time.frameCount;
        }
        owner->Run(*op);  // may add invokes: `e` is not used after this
    }
    // Repeating invokes that all stay need no pass over the list.
    if (!anyCancelled_) return;
    anyCancelled_ = false;
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// Takes over the handle and runs the sequence to its first wait before returning. One that never
// waits is already freed by then, and its id matches nothing.
unsigned long long Scheduler::StartSequence(Behaviour* owner, Sequence::Handle handle) {
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = ++lastSequenceId_;
    entry->owner = owner;
    entry->alive = owner->weak_from_this();
    entry->handle = handle;
    SequenceEntry* raw = entry.get();
    sequences_.push_back(std::move(entry));
    unsigned long long id = raw->id;
    ++resuming_;
    RunEntry(*raw);
    --resuming_;
    Compact();
    return id;
}

void Scheduler::RunEntry(SequenceEntry& e) {
    // Only the innermost awaited sequence is resumed: if A awaits B and B awaits C, this steps to
    // C. When C ends, B continues within the same resume.
    Sequence::Handle leaf = e.handle;
    while (leaf.promise().wait == Sequence::WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
    e.running = true;
    leaf.promise().wait = Sequence::WaitKind::None;
    leaf.resume();
    e.running = false;
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
    }
}

template <class Match>
void Scheduler::StopMatching(Match match) {
    for (auto& e : sequences_) {
        if (!e->handle || !match(*e)) continue;
        e->stopped = true;
        // A sequence stopping itself finishes its running step; RunEntry frees it.
        if (!e->running) {
            e->handle.destroy();
            e->handle = {};
        }
    }
    Compact();
}

void Scheduler::StopSequence(unsigned long long id) {
    StopMatching([id](const SequenceEntry& e) { return e.id == id; });
}

void Scheduler::StopSequences(const Behaviour* owner) {
    StopMatching([owner](const SequenceEntry& e) { return e.owner == owner; });
}

size_t Scheduler::SequenceCount(const Behaviour* owner) const {
    return std::count_if(sequences_.begin(), sequences_.end(),
                         [&](auto& e) { return e->owner == owner && e->handle && !e->stopped; });
}

bool Scheduler::Ready(Sequence::Handle leaf, Phase phase, const TimeState* time) const {
    auto& p = leaf.promise();
    // End-of-frame waits are settled first because that phase passes no clock; the next line turns
    // the other kinds away before `time` is read.
    if (p.wait == Sequence::WaitKind::EndOfFrame) return phase == Phase::EndOfFrame;
    if (phase != Phase::Frame) return false;
    // A Wait(0) set in frame 7 has its time reached at once, yet resumes in frame 8 at the
    // earliest.
    if (time->frameCount <= p.frame) return false;
    switch (p.wait) {
        case Sequence::WaitKind::Scaled: return time->time + kTimeSlack >= p.until;
        case Sequence::WaitKind::Realtime: return time->unscaledTime + kTimeSlack >= p.until;
        case Sequence::WaitKind::NextFrame: return true;
        case Sequence::WaitKind::Until: return !p.predicate || p.predicate();
        default: return false;
    }
}

void Scheduler::Resume(Phase phase, const TimeState* time) {
    ++resuming_;
    // Sequences started during this pass have already run their first step and are left out.
    // Entries sit behind unique_ptr, so `e` stays valid when the vector grows.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (!e.handle || e.stopped) continue;
        if (!Alive(e.alive, e.owner)) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        Sequence::Handle leaf = e.handle;
        while (leaf.promise().wait == Sequence::WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        bool ready = false;
        try {
            ready = Ready(leaf, phase, time);  // runs an Until condition: game code
        } catch (const std::exception& ex) {
            DropFaulty(e, ex.what());
            continue;
        } catch (...) {
            DropFaulty(e, "unknown error");
            continue;
        }
        if (ready) RunEntry(e);
    }
    --resuming_;
    Compact();
}

void Scheduler::DropFaulty(SequenceEntry& e, const char* what) {
    // A faulty condition ends its own sequence only; the frame and the others go on.
    Debug::LogError(std::string("Exception in the condition of a timed sequence of \"") + e.owner->name() + "\": " + what);
    e.handle.destroy();
    e.handle = {};
}

void Scheduler::ResumeSequences(const TimeState& time) { Resume(Phase::Frame, &time); }

void Scheduler::ResumeEndOfFrame() { Resume(Phase::EndOfFrame, nullptr); }

void Scheduler::Compact() {
    // Passes can nest, as a resumed sequence may start another. Only the outermost one erases,
    // which keeps the indexes of the outer loop valid.
    if (resuming_ > 0) return;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](auto& e) { return !e->handle && !e->running; }),
                     sequences_.end());
}

// Only a weak pointer is stored, so a pending destruction does not keep its target alive.
void Scheduler::AddDelayedDestroy(Object* target, double due) {
    destroys_.push_back(DestroyEntry{target->shared_from_this(), due});
}

void Scheduler::RunDueDestroys(const TimeState& time) {
    std::vector<std::weak_ptr<Object>> due;
    // Moves due entries behind the rest, each group in its old order: at time 2, dues 1.5, 3 and 2
    // become 3, then 1.5 and 2. They leave the list before the first Destroy, so entries added by
    // that call cannot disturb the loop.
    auto split = std::stable_partition(destroys_.begin(), destroys_.end(),
                                       [&](auto& d) { return time.time + kTimeSlack < d.due; });
    for (auto it = split; it != destroys_.end(); ++it) due.push_back(it->target);
    destroys_.erase(split, destroys_.end());
    for (auto& w : due)
        if (auto t = w.lock()) Object::Destroy(t.get());
}

// Coroutine handles free nothing by themselves, so the frames are destroyed before their entries
// go.
void Scheduler::Clear() {
    for (auto& e : sequences_)
        if (e->handle) e->handle.destroy();
    sequences_.clear();
    invokes_.clear();
    destroys_.clear();
}

}  // namespace fh
