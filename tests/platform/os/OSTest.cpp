/*
 * Drives the static OS calls on a headless engine and checks their results, the service's record
 * of opened addresses, and the log and trace lines they leave. An address must first pass a check;
 * a refused one returns false, is logged and is not recorded. An accepted one goes to the URL
 * handler if one is set, and the handler's answer becomes the result of the call.
 */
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
    // With no handler set, accepted addresses count as opened and are kept in call order.
    EXPECT_EQ(os().openedUrls(),
              (std::vector<std::string>{"https://farmhaul.example/privacy", "mailto:support@farmhaul.example"}));
    EXPECT_TRUE(engine().log().Contains("open url https://farmhaul.example/privacy", "os"));
}

TEST_F(OSTest, AddressesThatAreNotPlainWebOrMailAreRefused) {
    // Covers the empty string, other schemes, spaces, quotes, line breaks and web addresses
    // without a host, such as three slashes in a row, where the host part is empty.
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://host/x", "https://a b",
                            "https://x\"; rm -rf ~", "https://", "https://host/\n", "https:///etc/passwd", "http://?q=1"}) {
        EXPECT_FALSE(OS::OpenURL(bad)) << bad;
    }
    EXPECT_TRUE(os().openedUrls().empty());
    EXPECT_TRUE(Logged("OS: refused to open the address \"javascript:alert(1)\""));
}

TEST_F(OSTest, TheFrontEndHandlerReceivesTheAddressAndItsAnswerCounts) {
    std::vector<std::string> handed;
    // The address has already passed the check here, so a false answer is logged as "could not
    // open", not as "refused".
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
    // Quit only raises a request that the engine reports; it returns, and the code after it still
    // runs.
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

// Store and sign-in links carry keys and tokens after '?' or '#': the address is opened
// whole, but log and trace lines show it without them, and never with a raw line break.
TEST_F(OSTest, LogLinesShowAddressesWithoutQueryAndEscaped) {
    struct Case {
        const char* url;
        bool opens;
        const char* logged;  // in the log or the "os" trace
    };
    // The expected text ends where '?' or '#' begins, so buy?key=SECRET shows as buy, for refused
    // addresses too. In the last row the line break must appear as a backslash and an n.
    const Case cases[] = {
        {"https://shop.example/buy?key=SECRET", true, "open url https://shop.example/buy"},
        {"https://login.example/cb#token=SECRET", true, "open url https://login.example/cb"},
        {"javascript:x?key=SECRET", false, "refused to open the address \"javascript:x\""},
        {"ftp://x/\nFORGED", false, "refused to open the address \"ftp://x/\\nFORGED\""},
    };
    std::vector<std::string> handed;
    os().set_urlHandler([&](const std::string& url) {
        handed.push_back(url);
        return false;
    });
    for (const Case& c : cases) EXPECT_EQ(OS::OpenURL(c.url), false) << c.url;  // the handler says no browser
    EXPECT_EQ(handed, (std::vector<std::string>{cases[0].url, cases[1].url})) << "the browser gets the whole address";
    // Openings are traced under "os" while refusals go to the log, so both are joined and a text
    // may be found in either.
    std::vector<std::string> lines = LogLines();
    for (auto& line : TraceLines("os")) lines.push_back(line);
    for (const Case& c : cases) {
        bool found = false;
        for (auto& line : lines) found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.logged;
    }
    // Looks at all collected lines, not just the matching ones, so a key leaking through another
    // message fails as well.
    for (auto& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_TRUE(Logged("OS: could not open https://shop.example/buy"));
}
