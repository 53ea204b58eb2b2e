/*
 * Follows the secret mode's countdown from its first frame to the opened mode. A timer that
 * survives scene loads counts down in game time and finally writes the SecretModeUnlocked key; the
 * label, the mode's button with its lock covers, and the prompt of the current scene are checked
 * against it. Time is simulated, so minutes of play are just a number of stepped frames. Pauses,
 * restarts, scenes without a prompt and menus without a timer are covered too, and a table at the
 * end checks the label's text.
 */
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "MenuFixture.h"
#include "common/SceneNames.h"
#include "level/GameManager.h"
#include "menu/CheckModesUnlock.h"
#include "menu/ModeUnlockTimer.h"
#include "menu/SecretModeTimer.h"
#include "platform/core/Time.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// Must agree with the length of a stepped frame, since the first test counts the unlock to the
// exact frame.
constexpr int kFramesPerSecond = 60;

// The menu with the secret mode's pieces: the countdown (optional), its label and
// the mode's button with its lock covers.
class SecretModeTest : public MenuFixture {
protected:
    // Without a timer the menu depends on the stored key alone. With modesShown false the modes'
    // object starts disabled, so a test can enable it later and watch what that does.
    void LoadMenuWithSecretMode(float timeToUnlock, bool withTimer = true, bool modesShown = true) {
        LoadMenu({.extra = [=, this](Scene& s, MainMenuController&) {
            if (withTimer)
                s.CreateGameObject("ModeTimer")->AddComponent<ModeUnlockTimer>()->TimeToUnlock = timeToUnlock;
            label = s.CreateGameObject("TimeText");
            // The right side of an assignment is evaluated first, so the Text exists before the
            // SecretModeTimer is added.
            label->AddComponent<SecretModeTimer>()->TimeText = label->AddComponent<Text>();
            GameObject* modesObject = s.CreateGameObject("GameModes");
            modes = modesObject->AddComponent<CheckModesUnlock>();
            auto* button = s.CreateGameObject("SecretModeButton", modesObject->transform())->AddComponent<Button>();
            // Starts locked, with the button off and both covers shown, so ModeOpen can only
            // become true through the code under test.
            button->set_interactable(false);
            modes->SecretModeButton = button;
            modes->SecretModeHeaderText = s.CreateGameObject("Header", modesObject->transform())->AddComponent<Text>();
            for (int i = 0; i < 2; ++i)
                modes->LockedPanels.push_back(s.CreateGameObject("Lock", modesObject->transform()));
            modesObject->SetActive(modesShown);
        }});
    }
    // Asked afresh on each use, because the timer can outlive a scene, be replaced after a
    // restart, or be gone after KillTimer.
    ModeUnlockTimer* timer() const { return ModeUnlockTimer::Instance(); }
    std::vector<std::string> LabelTexts() const {
        std::vector<std::string> texts;
        // The prefix is 18 characters long. Cutting at 19 also skips the opening quote, and size
        // minus 20 drops the closing one: a 25-character line leaves the 5 of 05:00.
        for (const auto& line : TraceLines("ui"))
            if (line.rfind("text \"TimeText\" = ", 0) == 0) texts.push_back(line.substr(19, line.size() - 20));
        return texts;
    }
    // All four signs have to agree; a mode with a live button under a remaining cover does not
    // count as open.
    bool ModeOpen() const {
        return modes->SecretModeButton->interactable() && modes->SecretModeHeaderText->text() == "Super Stunts" &&
               !modes->LockedPanels[0]->activeSelf() && !modes->LockedPanels[1]->activeSelf();
    }
    // The stored value as the file holds it now, read as another program would.
    int StoredOnDisk(const std::string& key) {
        // A second, read-only connection sees only what has been committed, so this shows whether
        // the value really reached the file. The result is -1 when the file cannot be opened or
        // the key has no row.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dataDir() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when opening fails, and that handle still has to
            // be closed.
            sqlite3_close(db);
            return -1;
        }
        sqlite3_stmt* st = nullptr;
        int value = -1;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }

    CheckModesUnlock* modes = nullptr;
    GameObject* label = nullptr;
};

TEST_F(SecretModeTest, FiresOnceAfterFiveMinutesOfUnpausedPlay) {
    LoadMenuWithSecretMode(300);  // one frame played
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(LabelTexts().empty());
    EXPECT_EQ(LabelTexts().front(), "05:00");
    EXPECT_FALSE(ModeOpen());

    const float before = timer()->TimeToUnlock;
    Time::set_timeScale(0);  // a pause window or an ad break
    Step(600);
    // Compared exactly: at time scale 0 not even a tiny amount may be taken off over the 600
    // frames.
    EXPECT_EQ(timer()->TimeToUnlock, before);
    Time::set_timeScale(1);

    // Five minutes are 18000 frames. Loading the menu played one and this plays 17998, which makes
    // 17999; the single Step below is the last.
    Step(300 * kFramesPerSecond - 2);
    EXPECT_EQ(keys::SecretModeUnlocked.Get(), 0) << "one frame short";
    EXPECT_FALSE(menu->SecretModeWindow->activeSelf());
    Step();
    EXPECT_EQ(keys::SecretModeUnlocked.Get(), 1);
    EXPECT_EQ(StoredOnDisk("SecretModeUnlocked"), 1) << "saved at once";
    EXPECT_TRUE(menu->SecretModeWindow->activeSelf());
    EXPECT_TRUE(ModeOpen());
    EXPECT_TRUE(timer()->ModeUnlocked && timer()->ModeUnlockTimerStop && timer()->Once);
    // The label gets one more frame before it is checked: its last text is 00:00 and it is then
    // hidden.
    Step();
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(LabelTexts().back(), "00:00");

    Do("CloseSecretModePropmtWindow");
    Step(600);
    EXPECT_FALSE(menu->SecretModeWindow->activeSelf()) << "the prompt comes once";
}

TEST_F(SecretModeTest, CountsOnInTheLevelAndPromptsThere) {
    LoadMenuWithSecretMode(10);
    Advance(4);
    ModeUnlockTimer* running = timer();
    GameManager* game = nullptr;
    // The builder writes to a local by reference, which works because the scene is built before
    // LoadScene returns.
    LoadScene(scenes::kLevel, [&game](Scene& s) {
        game = s.CreateGameObject("GameManager")->AddComponent<GameManager>();
        game->SecretModePromptWindow = s.CreateGameObject("SecretModePromptWindow");
        game->SecretModePromptWindow->SetActive(false);
    });
    ASSERT_EQ(timer(), running) << "survives the load";
    // Four of the ten seconds are gone; the tolerance covers the frame played while loading the
    // menu.
    EXPECT_NEAR(timer()->TimeToUnlock, 6.0f, 0.05f);
    Advance(6.1);
    EXPECT_EQ(keys::SecretModeUnlocked.Get(), 1);
    EXPECT_TRUE(game->SecretModePromptWindow->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the level pauses under its prompt";

    // Back in the menu: the menu's own timer gives way to the running one, and the
    // mode opens as its button's object is enabled.
    LoadMenuWithSecretMode(10);
    EXPECT_EQ(timer(), running);
    EXPECT_TRUE(ModeOpen());
    Step();
    EXPECT_FALSE(label->activeSelf());
    EXPECT_FALSE(menu->SecretModeWindow->activeSelf()) << "no second prompt";
}

TEST_F(SecretModeTest, UnlockedForGoodOnLaterLaunches) {
    LoadMenuWithSecretMode(1);
    Advance(1.1);
    ASSERT_EQ(keys::SecretModeUnlocked.Get(), 1);

    RestartEngine();
    // The modes' object starts disabled here, to separate the timer's restored state from the
    // opening of the mode.
    LoadMenuWithSecretMode(300, true, false);
    EXPECT_TRUE(timer()->ModeUnlocked);
    EXPECT_EQ(timer()->TimeToUnlock, 0.0f);
    EXPECT_FALSE(timer()->gameObject()->activeSelf());
    EXPECT_FALSE(ModeOpen()) << "opened when its object is enabled";
    // Enabling the object is enough to open the mode from the stored key; no frame is played in
    // between.
    modes->gameObject()->SetActive(true);
    EXPECT_TRUE(ModeOpen());
    EXPECT_FALSE(menu->SecretModeWindow->activeSelf());
}

TEST_F(SecretModeTest, ALaunchCutShortCountsTheWholeTimeAgain) {
    LoadMenuWithSecretMode(300);
    // Elapsed time is not carried over: 200 of the 300 seconds pass, yet the next launch starts
    // from 300.
    Advance(200);
    RestartEngine();
    LoadMenuWithSecretMode(300);
    EXPECT_EQ(LabelTexts().front(), "05:00");
    EXPECT_EQ(keys::SecretModeUnlocked.Get(), 0);
    // Leaves room for the frame LoadMenu has played, which takes off about 0.017 s.
    EXPECT_GT(timer()->TimeToUnlock, 299.9f);
}

TEST_F(SecretModeTest, InAnotherSceneTheKeyIsWrittenWithoutAPrompt) {
    // This scene has neither a menu nor a GameManager, so the unlock can only write the key and
    // leave a trace line.
    LoadScene(scenes::kSplash,
              [](Scene& s) { s.CreateGameObject("ModeTimer")->AddComponent<ModeUnlockTimer>()->TimeToUnlock = 1; });
    Advance(1.1);
    EXPECT_EQ(keys::SecretModeUnlocked.Get(), 1);
    auto lines = TraceLines("menu");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "secret mode unlocked in scene 1: no prompt there"), lines.end());
    // Loaded without a timer, so the mode can only have opened from the stored key.
    LoadMenuWithSecretMode(300, false);
    EXPECT_TRUE(ModeOpen());
}

TEST_F(SecretModeTest, TheLabelHidesWithoutACountdown) {
    LoadMenuWithSecretMode(300, false);
    EXPECT_FALSE(label->activeSelf());
    // The label hides without ever having written a text, so no stale time is shown.
    EXPECT_TRUE(LabelTexts().empty());

    LoadMenuWithSecretMode(300);
    // Killed from inside a frame, as a running game would do it; the checks follow after one
    // further frame.
    Do([this] { timer()->KillTimer(); });
    Step();
    EXPECT_EQ(timer(), nullptr);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(SecretModeTest, AModeStaysLockedWhileTheKeyIsUnset) {
    LoadMenuWithSecretMode(300, true, false);
    // Enabling the object opens the mode only if the key is set; here it has to stay locked.
    modes->gameObject()->SetActive(true);
    EXPECT_FALSE(modes->SecretModeButton->interactable());
    EXPECT_TRUE(modes->LockedPanels[0]->activeSelf());
    // The menu's own operation opens the mode and shows the prompt while the timer still has
    // nearly all of its time left.
    Do([this] { menu->UnlockSecretModePromptWindow(); });
    EXPECT_TRUE(ModeOpen());
    EXPECT_TRUE(menu->SecretModeWindow->activeSelf());
}

struct FormatCase {
    float seconds;
    const char* shown;
};

class LabelFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LabelFormat, MinutesAndWholeSeconds) {
    EXPECT_EQ(SecretModeTimer::Format(GetParam().seconds), GetParam().shown);
}

// Times are rounded to thousandths and then cut to whole seconds: 59.9996 becomes 60.000 and shows
// 01:00, while 59.9994 becomes 59.999 and shows 00:59. Minutes start again after an hour, so 3700
// s, or 61 min 40 s, shows 01:40. Negative values and NaN show 00:00.
INSTANTIATE_TEST_SUITE_P(Table, LabelFormat,
                         ::testing::Values(FormatCase{300, "05:00"}, FormatCase{307, "05:07"},
                                           FormatCase{3700, "01:40"}, FormatCase{59.9996f, "01:00"},
                                           FormatCase{59.9994f, "00:59"}, FormatCase{0.0004f, "00:00"},
                                           FormatCase{0, "00:00"}, FormatCase{-3, "00:00"},
                                           FormatCase{std::numeric_limits<float>::quiet_NaN(), "00:00"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace fh::test
