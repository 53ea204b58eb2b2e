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
inline constexpr const char* kRateUsPath = "Canvas/MainMenuWindow/RateUsButton";
inline constexpr const char* kMoreGamesPath = "Canvas/MainMenuWindow/MoreGamesButton";
inline constexpr const char* kPrivacyPath = "Canvas/MainMenuWindow/PrivacyButton";
// The welcome prize, up at the first menu of a run: collecting it pays cash.
inline constexpr const char* kPrizeWindowPath = "Canvas/PrizeWindow";
inline constexpr const char* kPrizeCollectPath = "Canvas/PrizeWindow/CollectButton";

// The truck selection view and the shop bar both galleries share.
inline constexpr const char* kTruckNextPath = "Canvas/TruckSelectionUI/NextTruck";
inline constexpr const char* kTruckPrevPath = "Canvas/TruckSelectionUI/PrevTruck";
inline constexpr const char* kTruckLookNextPath = "Canvas/TruckSelectionUI/NextLook";
inline constexpr const char* kTruckLookPrevPath = "Canvas/TruckSelectionUI/PrevLook";
inline constexpr const char* kTruckBackPath = "Canvas/TruckSelectionUI/BackButton";
// Truck i's list button is child i of kTruckListPath.
inline constexpr const char* kTruckListPath = "Canvas/TruckSelectionUI/truckssa";
inline constexpr const char* kBuyPath = "Canvas/ShopBar/purchaseScnerio/BuyButton";
inline constexpr const char* kUsePath = "Canvas/ShopBar/equipButton";

// The big truck's view, then the mode selection (with the helicopter's looks).
inline constexpr const char* kBigTruckLookNextPath = "Canvas/BigTruckSelectionUI/NextLook";
inline constexpr const char* kBigTruckLookPrevPath = "Canvas/BigTruckSelectionUI/PrevLook";
inline constexpr const char* kBigTruckNextPath = "Canvas/BigTruckSelectionUI/NextButton";
inline constexpr const char* kBigTruckBackPath = "Canvas/BigTruckSelectionUI/BackButton";
inline constexpr const char* kHeliLookNextPath = "Canvas/ModeSelectionWindow/NextLook";
inline constexpr const char* kHeliLookPrevPath = "Canvas/ModeSelectionWindow/PrevLook";
inline constexpr const char* kModeBackPath = "Canvas/ModeSelectionWindow/BackButton";
inline constexpr const char* kOpenWorldPath = "Canvas/ModeSelectionWindow/OpenWorldButton";
inline constexpr const char* kGameModesPath = "Canvas/ModeSelectionWindow/GameModesButton";

// The level selection.
inline constexpr const char* kLevelButtonsPath = "Canvas/ModeSelectionWindowlevels1/LevelButtons";
inline constexpr const char* kLevelPlayPath = "Canvas/ModeSelectionWindowlevels1/PlayButton";
inline constexpr const char* kLevelBackPath = "Canvas/ModeSelectionWindowlevels1/BackButton";

// The game modes.
inline constexpr const char* kStuntModePath = "Canvas/GameModesWindow/StuntButton";
inline constexpr const char* kSecretModePath = "Canvas/GameModesWindow/SecretModeButton";
inline constexpr const char* kGameModesBackPath = "Canvas/GameModesWindow/BackButton";
inline constexpr const char* kSecretPromptClosePath = "Canvas/SecretModeWindow/CloseButton";

// The animal gallery; its buy and use are the shop bar's.
inline constexpr const char* kAnimalsWindowPath = "Canvas/AnimalsWindow";
inline constexpr const char* kAnimalNextPath = "Canvas/AnimalsWindow/NextAnimal";
inline constexpr const char* kAnimalPrevPath = "Canvas/AnimalsWindow/PrevAnimal";
inline constexpr const char* kAnimalsBackPath = "Canvas/AnimalsWindow/BackButton";

// The top bar's totals.
inline constexpr const char* kCashTextPath = "Canvas/TopBar/CashText";
inline constexpr const char* kDiamondsTextPath = "Canvas/TopBar/DiamondsText";
inline constexpr const char* kCoinsTextPath = "Canvas/TopBar/CoinsText";

// The music window, opened from the main menu.
inline constexpr const char* kMusicPath = "Canvas/MainMenuWindow/MusicButton";
inline constexpr const char* kMusicWindowPath = "Canvas/MusicWindow";
inline constexpr const char* kMusicPreviousPath = "Canvas/MusicWindow/PreviousButton";
inline constexpr const char* kMusicPlayPausePath = "Canvas/MusicWindow/PlayPauseButton";
inline constexpr const char* kMusicNextPath = "Canvas/MusicWindow/NextTrackButton";
inline constexpr const char* kMusicJinglesPath = "Canvas/MusicWindow/BarsButton";
inline constexpr const char* kMusicClosePath = "Canvas/MusicWindow/CloseButton";
inline constexpr const char* kNowPlayingPath = "Canvas/MusicWindow/NowPlayingText";

}  // namespace fh::content::menu
