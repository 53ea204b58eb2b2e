// The consent screen as the window shows it half a second in: its message where
// its rectangle is, in its text colour, and the accept button in its own colour.
#include "HeadlessFixture.h"
#include "WindowTestSupport.h"
#include "content/startup/StartupScenes.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "render/ui/UiGeometry.h"

namespace fh {
namespace {

TEST(ConsentScreenshot, TheMessageAndTheAcceptButtonAreDrawnInTheirRectangles) {
    ASSERT_FALSE(test::GameProgram().empty()) << "FARMHAUL_BIN names the game program (CTest sets it)";
    test::TempDir dir;
    const auto shot = dir.path() / "consent.png";
    auto run = test::RunGame({"--window", "1280x720", "--screenshot", shot.string(), "--at", "0.5", "--seconds", "1",
                              "--data-dir", (dir.path() / "window").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    render::Picture picture;
    std::string error;
    ASSERT_TRUE(render::ReadPng(shot, picture, error)) << error;
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_FALSE(render::BlankReason(picture).has_value());

    auto engine = test::HeadlessAt(0, 30, dir.path() / "headless");
    ASSERT_NE(engine, nullptr);
    GameObject* message = UI::Find("Canvas/TermsPanel/Message");
    GameObject* accept = UI::Find(content::kConsentAcceptPath);
    ASSERT_TRUE(message && accept);
    ASSERT_TRUE(message->activeInHierarchy()) << "the consent panel is up by then";
    auto textRect = UiLayout::ScreenRect(*message);
    auto buttonRect = UiLayout::ScreenRect(*accept);
    ASSERT_TRUE(textRect && buttonRect);

    // Glyphs are anti-aliased: their cores are the text's colour, their edges less so.
    const Color ink = message->GetComponent<Text>()->color();
    test::Count text = test::PixelsNear(picture, *textRect, ink, 40);
    EXPECT_GT(text.matching, 300) << "of " << text.total << " pixels";
    EXPECT_LT(text.matching, text.total / 2) << "text, not a filled box";

    // The button's face (its picture tinted by its look, Normal here) fills its
    // rectangle but for the rounded corners and the label.
    const Color face = accept->GetComponent<Image>()->color();
    const Color tint = render::ButtonTint(accept->GetComponent<Button>()->state());
    test::Count button = test::PixelsNear(picture, *buttonRect, {face.r * tint.r, face.g * tint.g, face.b * tint.b}, 3);
    EXPECT_GT(button.matching, button.total * 6 / 10) << "of " << button.total << " pixels";
    // And the picture is not that colour everywhere: outside the button it is not.
    Rect beside{buttonRect->x, buttonRect->y + buttonRect->height + 100, buttonRect->width, buttonRect->height};
    EXPECT_LT(test::PixelsNear(picture, beside, face, 3).matching, beside.width * beside.height / 10);
}

}  // namespace
}  // namespace fh
