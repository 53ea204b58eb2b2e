// Addresses from the command line: whatever is accepted is well formed, and a log line
// built from it never carries the query (it may hold a key).
#include "FuzzSupport.h"
#include "platform/services/net/Url.h"

using namespace fh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view text = fuzz::AsText(bytes, size);
    std::string error;
    auto url = Url::Parse(text, &error);
    if (!url) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(text.size() <= Url::kMaxLength);
    FUZZ_CHECK(!url->target().empty() && url->target().front() == '/');
    if (!url->IsHttp()) {
        FUZZ_CHECK(url->host().empty() && url->port() == 0);
        FUZZ_CHECK(url->target().find('\0') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(!url->host().empty());
    FUZZ_CHECK(url->port() >= 1 && url->port() <= 65535);
    FUZZ_CHECK(url->target().find('#') == std::string::npos);
    std::string redacted = url->Redacted();
    FUZZ_CHECK(redacted.find('?') == std::string::npos);
    // The parts put back together name the same place (an explicit default port may
    // take a full-length address past the limit).
    std::string rebuilt = url->Origin() + url->target();
    if (rebuilt.size() > Url::kMaxLength) return 0;
    auto again = Url::Parse(rebuilt, &error);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->scheme() == url->scheme() && again->host() == url->host() && again->port() == url->port() &&
               again->target() == url->target());
    return 0;
}
