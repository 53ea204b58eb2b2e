#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/MenuChoices.h"
#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
class MainMenuController;
}  // namespace fh

namespace fh::app {

// The built-in player in the menu: it reads each screen a moment and presses what
// a player would, through the menu's own buttons. It buys the cheapest truck it
// does not own once the wallets reach it (first watching the cash video when only
// cash is short), picks a look, and goes on through the big truck and the modes to
// the first level not finished. One trace line under "autoplay" per press; a visit
// of the menu that has not left it within kMenuLimit seconds is reported stuck.
// Every kStuntEvery visits it goes to the stunt ramps through the game modes instead.
class MenuAutoplay {
public:
    static constexpr double kMenuLimit = 300.0;
    // Cash videos at most per visit: a video that pays nothing is not watched for ever.
    static constexpr int kVideosPerVisit = 3;
    // Every this many visits (the third, the sixth, ...) go to the stunt ramps instead of the level.
    static constexpr int kStuntEvery = 3;

    // After each frame; does nothing outside the menu.
    void Tick(Engine& engine);
    int stuckVisits() const { return stuck_; }
    int trucksBought() const { return bought_; }

private:
    enum class Screen { None, Prize, SecretPrompt, Exit, Main, Trucks, BigTruck, Modes, GameModes, Levels, Music };

    static const char* Name(Screen screen);
    void StartVisit(Engine& engine, double now);
    Screen Showing(const MainMenuController& menu) const;
    void Act(MainMenuController& menu, Screen screen);
    void OnMain(const MainMenuController& menu);
    void OnTrucks(const MainMenuController& menu);
    void OnBigTruck();
    void OnModes();
    bool StuntVisit() const;
    void OnLevels(const MainMenuController& menu);
    // A visit that opened with the welcome prize (the first of a run) looks round:
    // it opens the music window from the main menu, listens, goes on a track,
    // listens, and closes it.
    bool OpensMusic() const;
    void OnMusic();
    // The look arrow this visit presses, on its screen.
    bool PickLook(Screen screen);
    std::vector<menu_choice::ShopTruck> Shop(const MainMenuController& menu) const;
    // The cheapest truck not owned, when the wallets reach it.
    std::optional<int> TruckToBuy(const MainMenuController& menu) const;
    void CheckBought();
    void Press(std::string_view path, const std::string& what);

    uint64_t visitOf_ = 0;  // the scene activation of this visit
    double visitStartedAt_ = 0;
    double readFrom_ = 0;  // unscaled time the player began reading the screen
    double now_ = 0;
    Screen screen_ = Screen::None;
    int visits_ = 0;
    int videos_ = 0;  // cash videos asked for in this visit
    bool lookPicked_ = false;
    std::optional<int> buying_;  // the truck whose buy button was pressed
    bool buyFailed_ = false;
    int levelChosen_ = -1;
    bool blocked_ = false;  // a press failed: nothing more this visit
    bool stuckReported_ = false;
    int stuck_ = 0;
    int bought_ = 0;
    Ref<GameObject> prize_;
    Ref<GameObject> musicWindow_;
    bool welcomed_ = false;  // this visit opened with the welcome prize
    int musicStep_ = 0;      // 0: not opened this visit; 1: opened; 2: on a track; 3: closed
};

}  // namespace fh::app
