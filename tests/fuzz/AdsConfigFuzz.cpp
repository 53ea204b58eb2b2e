// The --ads-config file: every member is checked against its documented range, and a
// bad member keeps its default while the rest still applies.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/services/ads/AdNetworkConfig.h"

using namespace fh;

namespace {

// Both ends count as inside; NaN and the infinities do not.
bool InRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void CheckOutcome(const AdOutcome& o) {
    // Latency is optional, so only a value that was set has a range to keep.
    if (o.latency) FUZZ_CHECK(InRange(*o.latency, 0, 600));
    FUZZ_CHECK(InRange(o.watchSeconds, 0, 3600));
    FUZZ_CHECK(o.images >= 0 && o.images <= 4);
    FUZZ_CHECK(InRange(o.reward.amount, 0, 1e9));
    // The code is held to its range only for outcomes of the error kind.
    if (o.kind == AdOutcome::Kind::Error) FUZZ_CHECK(o.error.code >= 0 && o.error.code <= 1000);
    // Every kind except a fill must report a failure, and a fill must report none.
    FUZZ_CHECK(o.failure().has_value() == (o.kind != AdOutcome::Kind::Fill));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view text = fuzz::AsText(bytes, size);
    // Longer input is passed over here, so Parse only sees text up to the size limit.
    if (text.size() > AdNetworkConfig::kMaxFileBytes) return 0;
    AdNetworkConfig config = AdNetworkConfig::Parse(text, fuzz::QuietLogger());
    FUZZ_CHECK(InRange(config.loadLatencySeconds, 0, 600));
    FUZZ_CHECK(InRange(config.initLatencySeconds, 0, 600));
    // The delay is checked only in the mode that closes after a time.
    if (config.viewer && config.viewer->mode == ViewerPolicy::Mode::CloseAfter)
        FUZZ_CHECK(InRange(config.viewer->closeAfterSeconds, 0, 3600));
    FUZZ_CHECK(config.screenWidth >= 1 && config.screenWidth <= 16384);
    FUZZ_CHECK(config.screenHeight >= 1 && config.screenHeight <= 16384);
    if (config.fallback) CheckOutcome(*config.fallback);
    for (const auto& [id, outcome] : config.units) {
        CheckOutcome(outcome);
        // Looking a unit up by its id must give an outcome as sound as the stored one.
        CheckOutcome(config.OutcomeFor(id));
    }
    // The input need not name these ids, and the lookup must still answer within range.
    CheckOutcome(config.OutcomeFor("test/banner"));
    CheckOutcome(config.OutcomeFor("unknown-unit"));
    return 0;
}
