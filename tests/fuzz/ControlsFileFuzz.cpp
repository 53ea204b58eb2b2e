// controls.json in the data folder: read at every windowed start, so a file the game
// cannot take must be refused (and moved aside) and a bad entry skipped, never crash it.
#include "FuzzSupport.h"
#include "render/input/ControlBindings.h"

using namespace fh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto folder = fuzz::CleanFolder();
    auto file = folder / ControlBindings::kFileName;
    fuzz::WriteFile(file, fuzz::AsText(bytes, size));
    Logger& log = fuzz::QuietLogger();
    ControlBindings loaded(folder);
    loaded.Load(log);
    const ControlBindings defaults;
    const size_t actions = ControlActions().size();
    for (size_t i = 0; i < actions; ++i) {
        FUZZ_CHECK(loaded.binding(i).keys.size() <= ControlBindings::kMaxKeys);
        FUZZ_CHECK(loaded.binding(i).pad.size() <= ControlBindings::kMaxPad);
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Refused: moved aside whole, and nothing of it applied.
        for (size_t i = 0; i < actions; ++i) FUZZ_CHECK(loaded.binding(i) == defaults.binding(i));
        return 0;
    }
    // What was taken saves and reads back unchanged.
    FUZZ_CHECK(loaded.Save(log));
    ControlBindings again(folder);
    again.Load(log);
    for (size_t i = 0; i < actions; ++i) FUZZ_CHECK(again.binding(i) == loaded.binding(i));
    return 0;
}
