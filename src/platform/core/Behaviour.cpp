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
    for (auto& [n, f] : operations_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    operations_.emplace_back(std::move(name), std::move(fn));
}

bool Behaviour::HasOperation(std::string_view name) const {
    for (auto& [n, f] : operations_)
        if (n == name) return true;
    return false;
}

bool Behaviour::Call(std::string_view name) {
    for (auto& [n, f] : operations_) {
        if (n != name) continue;
        auto fn = f;  // the operation may redefine itself
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError("Exception in " + std::string(name) + " of \"" + this->name() + "\": " + e.what());
        }
        return true;
    }
    Debug::LogError("\"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
    return false;
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    InvokeRepeating(name, seconds, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    if (!HasOperation(name)) {
        Debug::LogError("Invoke: \"" + this->name() + "\" has no operation \"" + std::string(name) + "\"");
        return;
    }
    if (destroyed()) return;
    Engine& e = Engine::Get();
    float repeat = repeatRate < 0.0f ? -1.0f : SanitiseDelay(repeatRate);
    e.scheduler().AddInvoke(this, std::string(name), e.time().time + SanitiseDelay(seconds), e.time().frameCount,
                            repeat);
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
