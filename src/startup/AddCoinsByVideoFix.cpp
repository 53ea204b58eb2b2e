/*
 * Pays kReward coins into the current wallet each time the component is enabled; with no wallet it
 * only logs the lost reward.
 */
#include "startup/AddCoinsByVideoFix.h"

#include "platform/core/Log.h"
#include "startup/EconomyManager.h"

namespace fh {

AddCoinsByVideoFix::AddCoinsByVideoFix() = default;

void AddCoinsByVideoFix::OnEnable() {
    EconomyManager* wallet = EconomyManager::Instance();
    if (!wallet) {
        Debug::LogError("AddCoinsByVideoFix \"" + name() + "\": no EconomyManager in this scene; the reward is lost");
        return;
    }
    wallet->AddCoins(kReward);
}

}  // namespace fh
