// The data scenario of scripts/check-crash: a standard engine on a data folder saving a
// growing counter and a block of keys, save after save, until it is killed (or has made
// the number of saves asked for). The store's own "prefs" trace tells the checker what
// each save set and when it committed.
//
//   prefs_writer DATA_DIR [SAVES]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/services/prefs/Prefs.h"

namespace {

// The keys of one game operation, as many as a busy level writes at a scene switch.
constexpr int kKeysPerSave = 50;

bool ParseCount(std::string_view text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    long long saves = -1;  // until killed
    if (argc < 2 || argc > 3 || (argc == 3 && !ParseCount(argv[2], saves))) {
        std::fprintf(stderr, "usage: %s DATA_DIR [SAVES]\n", argv[0]);
        return 2;
    }
    fh::PlatformOptions options;
    options.engine.dataDir = argv[1];
    options.trace = {"prefs"};
    auto engine = fh::CreateEngine(options);
    auto* prefs = engine->GetService<fh::Prefs>();
    if (!prefs) {
        std::fputs("prefs_writer: the engine has no store\n", stderr);
        return 1;
    }
    // Carry on from what the folder holds, so every run's values are new.
    int counter = prefs->GetInt("crash.counter", 0);
    for (long long i = 0; saves < 0 || i < saves; ++i) {
        ++counter;
        prefs->SetInt("crash.counter", counter);
        for (int k = 0; k < kKeysPerSave; ++k)
            prefs->SetString("crash.key" + std::to_string(k), std::to_string(counter) + "-" + std::to_string(k));
        if (!prefs->Save()) {
            std::fputs("prefs_writer: a save failed\n", stderr);
            return 1;
        }
    }
    engine->Shutdown();
    return 0;
}
