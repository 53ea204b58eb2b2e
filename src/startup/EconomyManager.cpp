/*
 * Keeps Coins, the label and the stored balance in step: Awake loads the balance, and AddCoins
 * changes all three.
 */
#include "startup/EconomyManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/Ref.h"
#include "startup/StoredKeys.h"

namespace fh {

EconomyManager::EconomyManager() = default;

EconomyManager* EconomyManager::Instance() { return Registration<EconomyManager>::Get(); }

void EconomyManager::Awake() {
    Registration<EconomyManager>::Register(*this, *this);
    Coins = keys::Coins.Get();
    Show();
}

void EconomyManager::AddCoins(int Addition) {
    // Adds to the copy loaded in Awake, not to a fresh read; at the largest int a further 1000
    // leaves the balance unchanged.
    Coins = Mathf::SaturatingAdd(Coins, Addition);
    keys::Coins.Set(Coins);
    Show();
}

void EconomyManager::Show() {
    if (Text* text = CoinsText.get()) text->set_text(std::to_string(Coins));
}

}  // namespace fh
