/*
 * Keeps the latest refusal in one slot that both functions reach through Refused().
 */
#include "content/SceneRefusal.h"

#include <utility>

#include "platform/core/ProcessWide.h"

namespace fh::content {

namespace {
// A function-local static is made on first use, whatever the static initialisation order.
ProcessWide<std::optional<RefusedScene>>& Refused() {
    static ProcessWide<std::optional<RefusedScene>> refused;
    return refused;
}
}  // namespace

void RefuseScene(RefusedScene refused) { Refused() = std::optional<RefusedScene>(std::move(refused)); }

const std::optional<RefusedScene>& LastRefusedScene() { return Refused().get(); }

}  // namespace fh::content
