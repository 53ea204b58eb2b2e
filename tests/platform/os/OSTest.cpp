#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Version.h"
#include "platform/services/os/OS.h"
#include "platform/services/os/OSService.h"

using namespace fh;

namespace {

class OSTest : public test::HeadlessFixture {
protected:
    OSService& os() { return *engine().GetService<OSService>(); }
};

}  // namespace

TEST_F(OSTest, OpenedAddressesAreRecordedAndTraced) {
    EXPECT_TRUE(OS::OpenURL("https://farmhaul.example/privacy"));
    EXPECT_TRUE(OS::OpenURL("mailto:support@farmhaul.example"));
    EXPECT_EQ(os().openedUrls(),
              (std::vector<std::string>{"https://farmhaul.example/privacy", "mailto:support@farmhaul.example"}));
    EXPECT_TRUE(engine().log().Contains("open url https://farmhaul.example/privacy", "os"));
}

TEST_F(OSTest, AddressesThatAreNotPlainWebOrMailAreRefused) {
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://host/x", "https://a b",
                            "https://x\"; rm -rf ~", "https://", "https://host/\n"}) {
        EXPECT_FALSE(OS::OpenURL(bad)) << bad;
    }
    EXPECT_TRUE(os().openedUrls().empty());
    EXPECT_TRUE(Logged("OS: refused to open the address \"javascript:alert(1)\""));
}

TEST_F(OSTest, TheFrontEndHandlerReceivesTheAddressAndItsAnswerCounts) {
    std::vector<std::string> handed;
    os().set_urlHandler([&](const std::string& url) {
        handed.push_back(url);
        return false;  // no browser available
    });
    EXPECT_FALSE(OS::OpenURL("https://farmhaul.example/games"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://farmhaul.example/games"}));
    EXPECT_TRUE(Logged("OS: could not open https://farmhaul.example/games"));
}

TEST_F(OSTest, QuitAsksTheEngineAndScreenAwakeIsAFlag) {
    EXPECT_FALSE(engine().quitRequested());
    OS::Quit();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_FALSE(OS::screenAwake());
    OS::KeepScreenAwake(true);
    EXPECT_TRUE(OS::screenAwake());
}

TEST_F(OSTest, VersionIsTheBuildsProjectVersion) {
    EXPECT_EQ(OS::Version(), std::string(kProjectVersion));
    EXPECT_FALSE(OS::Version().empty());
    EXPECT_EQ(OS::persistentDataPath(), dataDir());
}
