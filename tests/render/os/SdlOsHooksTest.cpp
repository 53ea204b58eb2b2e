/*
 * Checks the link between SDL and the engine's services in both directions. Addresses that
 * OSService accepts go out to an opener, here a lambda that records them in `handed`, while SDL
 * events passed to Handle come in as app state changes, which a listener on the ad service records
 * in `heard`.
 */
#include <SDL.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/os/OSService.h"
#include "render/os/SdlOsHooks.h"

namespace fh::test {
namespace {

class SdlOsHooksTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        hooks = std::make_unique<SdlOsHooks>([this](const std::string& url) {
            handed.push_back(url);
            return true;
        });
        hooks->Install(engine());
        engine().GetService<AdNetwork>()->appState().onStateChanged.Add([this](AppState s) { heard.push_back(s); });
    }
    // The window subtype is filled in beside the type in the SDL_Event union; application events
    // have none and keep the default 0.
    static SDL_Event Event(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        return e;
    }
    std::vector<std::string> handed;
    std::vector<AppState> heard;
    std::unique_ptr<SdlOsHooks> hooks;
};

TEST_F(SdlOsHooksTest, OnlyAddressesTheServiceAcceptedReachTheDesktop) {
    OSService& os = *engine().GetService<OSService>();
    EXPECT_TRUE(os.OpenURL("https://example.org/farm?id=1"));
    EXPECT_FALSE(os.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(os.OpenURL("https://example.org/a b"));
    EXPECT_TRUE(os.OpenURL("mailto:farm@example.org"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/farm?id=1", "mailto:farm@example.org"}));
}

TEST_F(SdlOsHooksTest, TheAppStateIsReportedOncePerChange) {
    using B = AppState;
    const SDL_Event events[] = {
        Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED),  // the window opening: already in front
        Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST),
        Event(SDL_APP_WILLENTERBACKGROUND),  // the same trip away
        Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED),
        Event(SDL_APP_DIDENTERFOREGROUND),
        Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED),
        Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST),
    };
    std::vector<bool> reported;
    for (const SDL_Event& e : events) reported.push_back(hooks->Handle(e));
    // True marks a change: the first loss goes to the background, the foreground event returns,
    // the last loss leaves again. Repeats and the move give false.
    EXPECT_EQ(reported, (std::vector<bool>{false, true, false, false, true, false, true}));
    EXPECT_TRUE(heard.empty()) << "the SDK hears of it at the next frame, on the main thread";
    // One frame delivers all three waiting changes in order, not just the latest state.
    Step();
    EXPECT_EQ(heard, (std::vector<AppState>{B::Background, B::Foreground, B::Background}));
}

}  // namespace
}  // namespace fh::test
