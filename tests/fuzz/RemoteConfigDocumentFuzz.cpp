// The served remote-configuration document, and the game-data record read from one of
// its values: both come from the network.
#include <cmath>
#include <limits>

#include "FuzzSupport.h"
#include "platform/services/remoteconfig/RemoteConfigFetcher.h"
#include "startup/ServerGameData.h"

using namespace fh;

namespace {

void CheckGameData(std::string_view text) {
    std::string error;
    std::vector<std::string> warnings;
    auto data = ServerGameData::Parse(text, error, &warnings);
    if (!data) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    // A value out of its field's range is left at 0, never carried into the game.
    FUZZ_CHECK(std::isfinite(data->TimeToForceDisplayAd));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view text = fuzz::AsText(bytes, size);
    CheckGameData(text);
    std::string error;
    auto values = RemoteConfigFetcher::ParseDocument(text, &error);
    if (!values) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& [name, value] : *values) CheckGameData(value);
    return 0;
}
