#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace fh {

// Opens the secret mode's button in the menu once the mode is unlocked for good.
class CheckModesUnlock : public Behaviour {
public:
    static constexpr const char* kUnlockedHeader = "Super Stunts";

    CheckModesUnlock();

    Ref<Button> SecretModeButton;  // not interactable until the unlock
    Ref<Text> SecretModeHeaderText;
    std::vector<Ref<GameObject>> LockedPanels;

    static CheckModesUnlock* Instance();

    void Awake() override;
    void OnEnable() override;

    void UnlockGameModes();
};

}  // namespace fh
