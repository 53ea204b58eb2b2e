/*
 * Writes the listed first-run values to the store unless the FirstTimeInitialize mark is already
 * set.
 */
#include "startup/GameEconomy.h"

#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/StoredKeys.h"

namespace fh {

GameEconomy::GameEconomy() = default;

void GameEconomy::Awake() { InitializePreferences(); }

void GameEconomy::InitializePreferences() {
    // Wiping removes the mark too, so the values are seeded again below.
    if (ResetPreferences) PlayerPrefs::DeleteAll();
    if (keys::FirstTimeInitialize.Get() != 0) return;
    InitializeGamePreferences();
    // Set last, after the listed values have been written.
    keys::FirstTimeInitialize.Set(1);
}

void GameEconomy::InitializeGamePreferences() {
    for (const PreferenceInt& p : IntegerPreferences) PlayerPrefs::SetInt(p.Name, p.Value);
    for (const PreferenceFloat& p : FloatPreferences) PlayerPrefs::SetFloat(p.Name, p.Value);
    for (const PreferenceString& p : StringPreferences) PlayerPrefs::SetString(p.Name, p.Value);
}

}  // namespace fh
