#include <gtest/gtest.h>

#include "platform/services/net/Url.h"

namespace fh {
namespace {

struct Accepted {
    const char* text;
    Url::Scheme scheme;
    const char* host;
    int port;
    const char* target;
};

class UrlAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(UrlAccepted, SplitsIntoItsParts) {
    const Accepted& c = GetParam();
    std::string error;
    auto url = Url::Parse(c.text, &error);
    ASSERT_TRUE(url) << c.text << ": " << error;
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->target(), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlAccepted,
    ::testing::Values(Accepted{"http://127.0.0.1:8080/config.json", Url::Scheme::Http, "127.0.0.1", 8080, "/config.json"},
                      Accepted{"HTTPS://cfg.example.org", Url::Scheme::Https, "cfg.example.org", 443, "/"},
                      Accepted{"http://host?key=1#frag", Url::Scheme::Http, "host", 80, "/?key=1"},
                      Accepted{"http://[::1]:9000/a", Url::Scheme::Http, "[::1]", 9000, "/a"},
                      Accepted{"file:///srv/farm%20config.json", Url::Scheme::File, "", 0, "/srv/farm config.json"},
                      Accepted{"file://localhost/tmp/c.json", Url::Scheme::File, "", 0, "/tmp/c.json"}));

struct Refused {
    const char* text;
    const char* reason;
};

class UrlRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(UrlRefused, SaysWhy) {
    std::string error;
    EXPECT_FALSE(Url::Parse(GetParam().text, &error)) << GetParam().text;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, UrlRefused,
                         ::testing::Values(Refused{"", "empty"}, Refused{"ftp://host/x", "unsupported scheme"},
                                           Refused{"http://", "missing host"}, Refused{"http://host:0/", "bad port"},
                                           Refused{"http://host:70000/", "bad port"}, Refused{"http://host:/", "bad port"},
                                           Refused{"http://ho st/", "spaces"}, Refused{"http://a\nb/", "control"},
                                           Refused{"http://user:secret@host/", "credentials"},
                                           Refused{"http://[::1/", "unterminated"}, Refused{"http://h$st/", "bad host"},
                                           Refused{"file://other/x", "absolute"}, Refused{"file:///a%00b", "percent"},
                                           Refused{"file:///a%4", "percent"}));

TEST(Url, RedactedDropsTheQuery) {
    auto url = Url::Parse("https://cfg.example.org:8443/v1/config?key=SECRET");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Redacted(), "https://cfg.example.org:8443/v1/config");
    EXPECT_EQ(url->Origin(), "https://cfg.example.org:8443");
}

TEST(Url, RefusesOverlongText) {
    std::string text = "http://host/" + std::string(Url::kMaxLength, 'a');
    EXPECT_FALSE(Url::Parse(text));
}

}  // namespace
}  // namespace fh
