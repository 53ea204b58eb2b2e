#pragma once
#include <memory>
#include <string>

namespace fh {

// Handle of one fetch. The service completes it at the start of a frame, on the main
// thread, so a component polls it once per frame without locking or blocking.
class RemoteConfigTask {
public:
    RemoteConfigTask() = default;

    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->completed; }
    // Meaningful once completed: the fetch brought a document (or a fresh enough cache).
    bool succeeded() const { return state_ && state_->succeeded; }
    // Why a completed fetch failed; empty otherwise.
    const std::string& error() const;

private:
    friend class RemoteConfig;
    struct State {
        bool completed = false;
        bool succeeded = false;
        std::string error;
    };
    static RemoteConfigTask Create();
    void Complete(bool succeeded, std::string error);

    std::shared_ptr<State> state_;
};

}  // namespace fh
