#pragma once

// The menu's controls by path, for the built-in player, replays and tests.
// The scene content builds exactly these; a level button is child i of
// kLevelButtonsPath ("Level1", "Level2", ... in quest order).
namespace fh::content::menu {

inline constexpr const char* kMainPlayPath = "Canvas/MainMenuWindow/PlayButton";
inline constexpr const char* kFreeCashPath = "Canvas/MainMenuWindow/FreeCashButton";
inline constexpr const char* kFreeCoinsPath = "Canvas/MainMenuWindow/FreeCoinsButton";
inline constexpr const char* kAnimalsPath = "Canvas/MainMenuWindow/AnimalsButton";
inline constexpr const char* kExitPath = "Canvas/MainMenuWindow/ExitButton";
inline constexpr const char* kExitYesPath = "Canvas/ExitWindow/YesButton";
inline constexpr const char* kExitNoPath = "Canvas/ExitWindow/NoButton";

// The truck selection view and the shop bar both galleries share.
inline constexpr const char* kTruckNextPath = "Canvas/TruckSelectionUI/NextTruck";
inline constexpr const char* kTruckPrevPath = "Canvas/TruckSelectionUI/PrevTruck";
inline constexpr const char* kTruckLookNextPath = "Canvas/TruckSelectionUI/NextLook";
inline constexpr const char* kTruckBackPath = "Canvas/TruckSelectionUI/BackButton";
inline constexpr const char* kBuyPath = "Canvas/ShopBar/purchaseScnerio/BuyButton";
inline constexpr const char* kUsePath = "Canvas/ShopBar/equipButton";

// The big truck's view, then the mode selection (with the helicopter's looks).
inline constexpr const char* kBigTruckLookNextPath = "Canvas/BigTruckSelectionUI/NextLook";
inline constexpr const char* kBigTruckNextPath = "Canvas/BigTruckSelectionUI/NextButton";
inline constexpr const char* kHeliLookNextPath = "Canvas/ModeSelectionWindow/NextLook";
inline constexpr const char* kOpenWorldPath = "Canvas/ModeSelectionWindow/OpenWorldButton";
inline constexpr const char* kGameModesPath = "Canvas/ModeSelectionWindow/GameModesButton";

// The level selection.
inline constexpr const char* kLevelButtonsPath = "Canvas/ModeSelectionWindowlevels1/LevelButtons";
inline constexpr const char* kLevelPlayPath = "Canvas/ModeSelectionWindowlevels1/PlayButton";

// The game modes.
inline constexpr const char* kStuntModePath = "Canvas/GameModesWindow/StuntButton";
inline constexpr const char* kSecretModePath = "Canvas/GameModesWindow/SecretModeButton";

}  // namespace fh::content::menu
