#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "startup/PreferenceRecords.h"

namespace fh {

// Seeds the designer's first-run values into the store, once per installation (the
// version check wipes the store, and with it the "done" mark, on every new version).
class GameEconomy : public Behaviour {
public:
    GameEconomy();

    bool ResetPreferences = false;  // development switch: wipe and reseed on every creation
    std::vector<PreferenceInt> IntegerPreferences;
    std::vector<PreferenceFloat> FloatPreferences;
    std::vector<PreferenceString> StringPreferences;

    void Awake() override;

    void InitializePreferences();
    void InitializeGamePreferences();
};

}  // namespace fh
