/*
 * Keeps a component's named operations and runs them, at once through Call or later through the
 * engine's scheduler. Each operation lives in its own heap slot whose address stays fixed while
 * the list grows, so the scheduler can hold a pointer instead of looking the name up again. Run is
 * where a slot's function is called, and it also puts a waiting redefinition in place. Timed calls
 * and sequences are handed to the scheduler with this component as their owner.
 */
#include "platform/core/Behaviour.h"

#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
// NaN, infinite and negative delays become 0, so a bad value cannot put a call at a time that
// never comes.
float SanitiseDelay(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }
}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::Operation(std::string name, std::function<void()> fn) {
    if (OperationSlot* op = FindOperation(name)) {
        // The running definition must not be destroyed under its own call.
        if (op->running > 0) {
            // A second redefinition during the same call replaces the first one waiting.
            op->next = std::move(fn);
            op->hasNext = true;
            return;
        }
        op->fn = std::move(fn);
        return;
    }
    auto op = std::make_unique<OperationSlot>();
    op->name = std::move(name);
    op->fn = std::move(fn);
    operations_.push_back(std::move(op));
}

Behaviour::OperationSlot* Behaviour::FindOperation(std::string_view name) {
    for (auto& op : operations_)
        if (op->name == name) return op.get();
    return nullptr;
}

bool Behaviour::HasOperation(std::string_view name) const {
    for (auto& op : operations_)
        if (op->name == name) return true;
    return false;
}

bool Behaviour::Call(std::string_view name) {
    OperationSlot* op = FindOperation(name);
    if (!op) {
        Debug::LogError("\"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
        return false;
    }
    // A button or a timeline calls from outside the frame: the operation may unload
    // this component's scene at once.
    auto keep = weak_from_this().lock();
    Run(*op);
    return true;
}

void Behaviour::Run(OperationSlot& op) {
    struct Running {
        OperationSlot& op;
        explicit Running(OperationSlot& o) : op(o) { ++op.running; }
        ~Running() {
            // An operation may call itself, so just the outermost call, where the count falls back
            // to 0, swaps the new function in. Being a destructor, this also happens when the
            // function throws.
            if (--op.running > 0 || !op.hasNext) return;
            op.fn = std::move(op.next);
            op.next = nullptr;
            op.hasNext = false;
        }
    } running(op);
    if (!op.fn) return;
    try {
        op.fn();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in " + op.name + " of \"" + this->name() + "\": " + e.what());
    }
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    InvokeRepeating(name, seconds, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    // Resolved once here: the frames that run it only follow the pointer.
    OperationSlot* op = FindOperation(name);
    if (!op) {
        Debug::LogError("Invoke: \"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
        return;
    }
    // Tear-down has already cancelled this component's invokes; one added now would not be
    // cancelled by it and would keep a pointer into the slot.
    if (destroyed()) return;
    Engine& e = Engine::Get();
    // A negative rate means run once, which is how Invoke uses it; NaN is not below 0, so it
    // becomes a repeat of 0. With the time at 10 and a delay of 2.5, the first run is due at 12.5.
    float repeat = repeatRate < 0.0f ? -1.0f : SanitiseDelay(repeatRate);
    e.scheduler().AddInvoke(this, op, e.time().time + SanitiseDelay(seconds), e.time().frameCount, repeat);
}

void Behaviour::CancelInvoke() { Engine::Get().scheduler().CancelInvokes(this); }

void Behaviour::CancelInvoke(std::string_view name) { Engine::Get().scheduler().CancelInvoke(this, name); }

bool Behaviour::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(this); }

bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Get().scheduler().IsInvoking(this, name); }

SequenceId Behaviour::StartCoroutine(Sequence sequence) {
    // The object must be active, but the component's own enabled flag is not checked. A return of
    // 0 means nothing was started.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyed()) {
        Debug::LogError("Coroutine couldn't be started because the game object \"" + name() + "\" is inactive");
        return 0;
    }
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    return Engine::Get().scheduler().StartSequence(this, h);
}

void Behaviour::StopCoroutine(SequenceId id) { Engine::Get().scheduler().StopSequence(id); }

void Behaviour::StopAllCoroutines() {
    // With no engine there is nothing to stop; Get would abort the program here.
    if (Engine* e = Engine::TryGet()) e->scheduler().StopSequences(this);
}

}  // namespace fh
