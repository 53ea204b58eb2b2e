#pragma once
#include <string>
#include <string_view>

namespace fh::keys {

// Every key the game keeps in the persistent store, with its type and the value a
// reader gets when the key is missing. Components read and write through these and
// never spell a key themselves, so a renamed or retyped key changes in one place.

struct IntKey {
    std::string_view name;
    int defaultValue = 0;

    int Get() const;
    void Set(int value) const;
    bool Exists() const;
};

struct StringKey {
    std::string_view name;
    std::string_view defaultValue;

    std::string Get() const;
    void Set(std::string_view value) const;
    bool Exists() const;
};

// One member of a numbered family: the prefix followed by the number in decimal,
// without leading zeros or separator ("truck10", "JobCompleted2").
class NumberedIntKey {
public:
    NumberedIntKey(std::string_view prefix, long long number, int defaultValue = 0);

    const std::string& name() const { return name_; }
    int defaultValue() const { return default_; }
    int Get() const;
    void Set(int value) const;
    bool Exists() const;

private:
    std::string name_;
    int default_;
};

// Start-up, consent and remote configuration.
inline constexpr IntKey FirstTimeInitialize{"FirstTimeInitialize", 0};
inline constexpr StringKey CurrentVersion{"CurrentVersion", ""};
inline constexpr IntKey TermsShown{"TermsShown", 0};
inline constexpr IntKey userConsent{"userConsent", 0};
inline constexpr StringKey FireBaseConfigData{"FireBaseConfigData", ""};

// Wallets. The menu writes the starting cash and diamonds when they are missing.
inline constexpr IntKey Coins{"Coins", 0};
inline constexpr IntKey reward{"reward", 0};
inline constexpr IntKey Diamonds{"_Diamonds", 0};
inline constexpr int kStartingCash = 200;
inline constexpr int kStartingDiamonds = 5;

// Shop and vehicle looks.
NumberedIntKey Truck(long long index);   // "truck" + N
NumberedIntKey Animal(long long index);  // "animal" + N
inline constexpr IntKey truckbf{"truckbf", 0};
inline constexpr IntKey truckIndex{"truckIndex", 0};
inline constexpr IntKey animalindex{"animalindex", 0};
inline constexpr IntKey CurrentOpenWorldTruck{"CurrentOpenWorldTruck", 0};
inline constexpr IntKey CurrentOpenWorldBigTruck{"CurrentOpenWorldBigTruck", 0};
inline constexpr IntKey CurrentHelicopter{"CurrentHelicopter", 0};

// Levels, modes and jobs.
inline constexpr IntKey lvl{"lvl", 0};
inline constexpr IntKey Selectedlevel{"Selectedlevel", 0};
inline constexpr IntKey TotalUnlockedLevels{"TotalUnlockedLevels", 0};
inline constexpr IntKey levelsUnlock{"levelsUnlock", 0};
inline constexpr IntKey SecretModeUnlocked{"SecretModeUnlocked", 0};
inline constexpr IntKey CurrentJobTier{"CurrentJobTier", 0};
NumberedIntKey JobCompleted(long long job);  // "JobCompleted" + J
inline constexpr IntKey CurrentJob{"CurrentJob", 0};
inline constexpr IntKey JobPrizeMoney{"JobPrizeMoney", 0};
inline constexpr IntKey CurrentQuest{"CurrentQuest", 0};
inline constexpr IntKey RampModeCurrentLevel{"RampModeCurrentLevel", 0};
inline constexpr IntKey RampModeUnlockedLevels{"RampModeUnlockedLevels", 0};

// Level scene and ads.
inline constexpr IntKey CutScenePlayed{"CutScenePlayed", 0};
inline constexpr IntKey first{"first", 0};
inline constexpr IntKey ShowToogle{"ShowToogle", 0};
inline constexpr IntKey AlternateAd{"AlternateAd", 0};

}  // namespace fh::keys
