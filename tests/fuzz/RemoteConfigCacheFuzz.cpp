// remote-config.json in the data folder: read at every start, so a file the game cannot
// take must be refused (and moved aside), never crash it.
#include "FuzzSupport.h"
#include "platform/services/remoteconfig/RemoteConfigStore.h"

using namespace fh;

namespace {

bool Same(const RemoteConfigStore::Snapshot& a, const RemoteConfigStore::Snapshot& b) {
    return a.values == b.values && a.fetchedAtMs == b.fetchedAtMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto folder = fuzz::CleanFolder();
    auto file = folder / RemoteConfigStore::kFileName;
    fuzz::WriteFile(file, fuzz::AsText(bytes, size));
    RemoteConfigStore store(folder);
    Logger& log = fuzz::QuietLogger();
    auto loaded = store.Load(log);
    if (!loaded) {
        // Refused: the next start must not trip over the same file again.
        FUZZ_CHECK(!store.Load(log));
        return 0;
    }
    // What was taken saves and reads back unchanged.
    FUZZ_CHECK(store.Save(*loaded, log));
    auto again = store.Load(log);
    FUZZ_CHECK(again);
    FUZZ_CHECK(Same(again->active, loaded->active));
    FUZZ_CHECK(again->fetched.has_value() == loaded->fetched.has_value());
    if (loaded->fetched) FUZZ_CHECK(Same(*again->fetched, *loaded->fetched));
    return 0;
}
