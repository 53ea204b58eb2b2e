#include "startup/EconomyManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

ProcessWide<Ref<EconomyManager>>& InstanceSlot() {
    static ProcessWide<Ref<EconomyManager>> slot;
    return slot;
}

int SaturatingAdd(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    Coins = SaturatingAdd(Coins, Addition);
    keys::Coins.Set(Coins);
    Show();
}

void EconomyManager::Show() {
    if (Text* text = CoinsText.get()) text->set_text(std::to_string(Coins));
}

}  // namespace fh
