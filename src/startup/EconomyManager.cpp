#include "startup/EconomyManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

ProcessWide<Ref<EconomyManager>>& InstanceSlot() {
    static ProcessWide<Ref<EconomyManager>> slot;
    return slot;
}

}  // namespace

EconomyManager::EconomyManager() = default;

EconomyManager* EconomyManager::Instance() { return InstanceSlot().get().get(); }

void EconomyManager::Awake() {
    InstanceSlot() = Ref<EconomyManager>(this);
    Coins = keys::Coins.Get();
    Show();
}

void EconomyManager::AddCoins(int Addition) {
    Coins = Mathf::SaturatingAdd(Coins, Addition);
    keys::Coins.Set(Coins);
    Show();
}

void EconomyManager::Show() {
    if (Text* text = CoinsText.get()) text->set_text(std::to_string(Coins));
}

}  // namespace fh
