// A windowed run with the built-in player, on the real clock, recorded; replayed
// headless it reaches the same frames, store and trace.
#include "HeadlessFixture.h"
#include "WindowTestSupport.h"

namespace fh {
namespace {

TEST(WindowReplay, ARecordedWindowedRunReplaysHeadlessAsRecorded) {
    ASSERT_FALSE(test::GameProgram().empty()) << "FARMHAUL_BIN names the game program (CTest sets it)";
    test::TempDir dir;
    const std::string file = (dir.path() / "window.rec").string();
    auto recorded = test::RunGame({"--autoplay", "--record", file, "--seconds", "3", "--vsync", "off", "--data-dir",
                                   (dir.path() / "window").string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_NE(recorded.output.find("Autoplay: accepting the consent screen"), std::string::npos) << recorded.output;
    auto replayed = test::RunGame({"--headless", "--replay", file});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("played as recorded"), std::string::npos) << replayed.output;
}

}  // namespace
}  // namespace fh
