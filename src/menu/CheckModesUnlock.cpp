/*
 * Makes the secret mode's button usable, hides its lock covers and sets the header, either on
 * enabling with the stored flag at 1 or when UnlockGameModes is called directly.
 */
#include "menu/CheckModesUnlock.h"

#include "common/Placement.h"
#include "platform/core/Registration.h"
#include "startup/StoredKeys.h"

namespace fh {

CheckModesUnlock::CheckModesUnlock() {
    Operation("UnlockGameModes", [this] { UnlockGameModes(); });
}

CheckModesUnlock* CheckModesUnlock::Instance() { return Registration<CheckModesUnlock>::Get(); }

void CheckModesUnlock::Awake() { Registration<CheckModesUnlock>::Register(*this, *this); }

void CheckModesUnlock::OnEnable() {
    if (keys::SecretModeUnlocked.Get() == 1) UnlockGameModes();
}

// Changes only what is displayed: the SecretModeUnlocked key is not written here.
void CheckModesUnlock::UnlockGameModes() {
    if (Button* button = SecretModeButton.get()) button->set_interactable(true);
    for (const Ref<GameObject>& cover : LockedPanels) Place::Show(cover, false);
    if (Text* header = SecretModeHeaderText.get()) header->set_text(kUnlockedHeader);
}

}  // namespace fh
