#include "platform/core/Behaviour.h"

#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
float SanitiseDelay(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }
}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::Operation(std::string name, std::function<void()> fn) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(fn));
    for (auto& op : operations_)
        if (op->name == name) {
            op->fn = std::move(shared);
            return;
        }
    operations_.push_back(std::make_unique<OperationSlot>(OperationSlot{std::move(name), std::move(shared)}));
}

const Behaviour::OperationSlot* Behaviour::FindOperation(std::string_view name) const {
    for (auto& op : operations_)
        if (op->name == name) return op.get();
    return nullptr;
}

bool Behaviour::HasOperation(std::string_view name) const { return FindOperation(name) != nullptr; }

bool Behaviour::Call(std::string_view name) {
    if (const OperationSlot* op = FindOperation(name)) {
        Run(*op);
        return true;
    }
    Debug::LogError("\"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
    return false;
}

void Behaviour::Run(const OperationSlot& op) {
    // Held for the call: the operation may redefine itself, or unload the scene of
    // this component (and so the slot) before an error line names them.
    std::shared_ptr<const std::function<void()>> fn = op.fn;
    if (!fn || !*fn) return;
    auto keep = weak_from_this().lock();
    try {
        (*fn)();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in " + op.name + " of \"" + this->name() + "\": " + e.what());
    }
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    InvokeRepeating(name, seconds, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    // Resolved once here: the frames that run it only follow the pointer.
    const OperationSlot* op = FindOperation(name);
    if (!op) {
        Debug::LogError("Invoke: \"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
        return;
    }
    if (destroyed()) return;
    Engine& e = Engine::Get();
    float repeat = repeatRate < 0.0f ? -1.0f : SanitiseDelay(repeatRate);
    e.scheduler().AddInvoke(this, op, e.time().time + SanitiseDelay(seconds), e.time().frameCount, repeat);
}

void Behaviour::CancelInvoke() { Engine::Get().scheduler().CancelInvokes(this); }

void Behaviour::CancelInvoke(std::string_view name) { Engine::Get().scheduler().CancelInvoke(this, name); }

bool Behaviour::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(this); }

bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Get().scheduler().IsInvoking(this, name); }

SequenceId Behaviour::StartCoroutine(Sequence sequence) {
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
    if (Engine* e = Engine::TryGet()) e->scheduler().StopSequences(this);
}

}  // namespace fh
