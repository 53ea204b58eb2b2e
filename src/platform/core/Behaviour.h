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
        std::function<void()> fn;
        // A redefinition made while the operation runs waits here until the call returns.
        std::function<void()> next;
        bool hasNext = false;
        int running = 0;
    };

    ~Behaviour() override;

    // Own operations by name. Components declare theirs in the constructor:
    //   Operation("LoadNextScene", [this] { LoadNextScene(); });
    void Operation(std::string name, std::function<void()> fn);
    bool HasOperation(std::string_view name) const;
    // The registered operation of that name, or null.
    OperationSlot* FindOperation(std::string_view name);
    // Runs an operation now; false (and an error line) when the name is unknown.
    bool Call(std::string_view name);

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
    friend class Scheduler;
    // Runs one of this component's own operations; an exception is logged. The caller
    // keeps the component alive for the call: the frame loop frees nothing while a
    // frame runs, and Call holds it.
    void Run(OperationSlot& op);

    std::vector<std::unique_ptr<OperationSlot>> operations_;
};

}  // namespace fh
