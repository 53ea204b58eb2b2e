#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace fh {

// The coin wallet of the current scene: every coin the game awards goes through
// AddCoins, which stores the balance at once and shows it.
class EconomyManager : public Behaviour {
public:
    // Created before the rest of its scene: components that pay coins when they wake find it.
    static constexpr int kExecutionOrder = kPublisherOrder;

    EconomyManager();

    int Coins = 0;  // copy of the stored balance
    Ref<Text> CoinsText;

    // The wallet of the latest scene that has one; null once that scene is gone.
    static EconomyManager* Instance();

    void Awake() override;

    // The balance saturates at the largest storable amount instead of wrapping.
    void AddCoins(int Addition);

private:
    void Show();
};

}  // namespace fh
