#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fh {

using SequenceId = unsigned long long;

// A scripted component: own operations that can be run by name (Invoke, button
// bindings, animation events), and timed sequences.
class Behaviour : public Component {
public:
    // One registered operation. It stays where it is for the life of its component
    // (a redefinition replaces the callable in place), so scheduled work holds it.
    struct OperationSlot {
        std::string name;
        // Shared, so a call that redefines its own operation finishes the old one.
        std::shared_ptr<const std::function<void()>> fn;
    };

    ~Behaviour() override;

    // Own operations by name. Components declare theirs in the constructor:
    //   Operation("LoadNextScene", [this] { LoadNextScene(); });
    void Operation(std::string name, std::function<void()> fn);
    bool HasOperation(std::string_view name) const;
    // The registered operation of that name, or null.
    const OperationSlot* FindOperation(std::string_view name) const;
    // Runs an operation now; false (and an error line) when the name is unknown.
    bool Call(std::string_view name);
    // Runs one of this component's own operations now; an exception is logged.
    void Run(const OperationSlot& op);

    // Runs an own operation after `seconds` of scaled time; 0 means a later frame.
    void Invoke(std::string_view name, float seconds);
    void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Starts a sequence: runs it up to its first wait now. Does nothing (error line)
    // while the object is hidden.
    SequenceId StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceId id);
    void StopAllCoroutines();

private:
    std::vector<std::unique_ptr<OperationSlot>> operations_;
};

}  // namespace fh
