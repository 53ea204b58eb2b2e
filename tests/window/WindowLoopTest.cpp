// The window loop driven frame by frame in-process: the screen and the window
// cameras follow the window's size, F3 shows the overlay, meshes are uploaded
// once, and closing the window ends the run cleanly.
#include <SDL.h>

#include "HeadlessFixture.h"
#include "WindowTestSupport.h"
#include "app/WindowedRun.h"
#include "common/SceneNames.h"
#include "content/startup/StartupScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "platform/core/Screen.h"
#include "platform/graphics/Camera.h"

namespace fh {
namespace {

app::CommandLine LevelInAWindow(const std::filesystem::path& dataDir) {
    app::CommandLine cl;
    cl.scene = 4;
    cl.window.width = 640;
    cl.window.height = 360;
    cl.window.vsync = false;
    cl.platform.engine.dataDir = dataDir;
    cl.platform.setupLog = [](Logger& log) { log.SetSink([](const LogRecord&) {}); };
    return cl;
}

void Push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

SDL_Event Key(SDL_Keycode key, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    return e;
}

TEST(WindowLoop, SizeOverlayUploadsAndClosing) {
    test::TempDir dir;
    app::WindowedRun run(LevelInAWindow(dir.path()));
    ASSERT_EQ(run.Open(), 0);
    EXPECT_FALSE(run.fixedStep());
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    ASSERT_TRUE(run.Frame());
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->pixelWidth(), 640);
    const int uploadsFirst = run.frontEnd().stats().uploads;
    EXPECT_GT(uploadsFirst, 10);
    EXPECT_GT(run.frontEnd().stats().drawCalls, 0);
    EXPECT_GT(run.frontEnd().stats().triangles, 1000);

    // A resize reaches the screen and the camera within a few frames (the display
    // server answers in its own time).
    SDL_SetWindowSize(run.frontEnd().window().sdl(), 800, 450);
    for (int i = 0; i < 50 && Screen::width() != 800; ++i) ASSERT_TRUE(run.Frame());
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
    EXPECT_EQ(Camera::main()->pixelWidth(), 800);
    EXPECT_EQ(Camera::main()->pixelHeight(), 450);

    EXPECT_FALSE(run.frontEnd().overlayShown());
    Push(Key(SDLK_F3, SDL_SCANCODE_F3));
    ASSERT_TRUE(run.Frame());
    EXPECT_TRUE(run.frontEnd().overlayShown());
    ASSERT_TRUE(run.Frame());
    // In the steady state nothing new goes to the GPU.
    EXPECT_EQ(run.frontEnd().stats().uploads, 0);
    EXPECT_GE(run.frontEnd().meshesOnGpu(), static_cast<size_t>(uploadsFirst));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(run.Frame());
    EXPECT_EQ(run.Close(), 0);
}

// A click where the consent screen's accept button is drawn, as the mouse sends
// it, answers the screen: the splash follows.
TEST(WindowLoop, AClickOnTheAcceptButtonReachesTheSplash) {
    test::TempDir dir;
    app::CommandLine cl = LevelInAWindow(dir.path());
    cl.scene = 0;
    app::WindowedRun run(cl);
    ASSERT_EQ(run.Open(), 0);
    GameObject* accept = nullptr;
    for (int i = 0; i < 120 && !(accept && accept->activeInHierarchy()); ++i) {
        ASSERT_TRUE(run.Frame());
        accept = UI::Find(content::kConsentAcceptPath);
    }
    ASSERT_TRUE(accept && accept->activeInHierarchy());
    auto rect = UiLayout::ScreenRect(*accept);
    ASSERT_TRUE(rect);
    const Uint32 window = run.frontEnd().window().id();
    const int x = static_cast<int>(rect->center().x);
    const int y = run.frontEnd().height() - static_cast<int>(rect->center().y);  // SDL counts rows from the top
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
    ASSERT_TRUE(run.Frame());
    for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
        SDL_Event b{};
        b.type = type;
        b.button.windowID = window;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = x;
        b.button.y = y;
        Push(b);
        ASSERT_TRUE(run.Frame());
    }
    EXPECT_FALSE(accept->activeInHierarchy()) << "the answer hides the consent panel at once";
    // The splash follows a couple of seconds later: the game's clock runs fast meanwhile.
    Time::set_timeScale(20);
    for (int i = 0; i < 400 && run.engine().activeScene()->buildIndex() != scenes::kSplash; ++i)
        ASSERT_TRUE(run.Frame());
    EXPECT_EQ(run.engine().activeScene()->buildIndex(), scenes::kSplash);
    EXPECT_EQ(run.Close(), 0);
}

TEST(WindowLoop, AScreenshotRunStepsFixedFramesAndEscapeIsTheGames) {
    test::TempDir dir;
    app::CommandLine cl = LevelInAWindow(dir.path());
    cl.scene = 0;
    cl.screenshot = (dir.path() / "never.png").string();
    cl.screenshotAt = 100;
    app::WindowedRun run(cl);
    ASSERT_EQ(run.Open(), 0);
    EXPECT_TRUE(run.fixedStep());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.Frame());
    EXPECT_NEAR(run.engine().time().unscaledTime, 3.0 / 60.0, 1e-9);
    // Escape is the game's (its Cancel): the window stays; closing it ends the run.
    Push(Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(run.Frame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(run.Frame());
    // The picture asked for was never taken: that is a failed run, not a quiet one.
    EXPECT_EQ(run.Close(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.png"));
}

}  // namespace
}  // namespace fh
