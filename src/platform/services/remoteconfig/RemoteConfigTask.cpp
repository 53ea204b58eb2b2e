/*
 * Copies of a handle share one State, so completing one shows in all of them.
 */
#include "platform/services/remoteconfig/RemoteConfigTask.h"

namespace fh {

const std::string& RemoteConfigTask::error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

RemoteConfigTask RemoteConfigTask::Create() {
    RemoteConfigTask task;
    task.state_ = std::make_shared<State>();
    return task;
}

void RemoteConfigTask::Complete(bool succeeded, std::string error) {
    // The first result stands; a default-constructed handle has no state to fill.
    if (!state_ || state_->completed) return;
    state_->completed = true;
    state_->succeeded = succeeded;
    state_->error = std::move(error);
}

}  // namespace fh
