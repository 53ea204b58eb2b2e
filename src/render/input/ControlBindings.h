#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "render/input/ControlActions.h"
#include "render/input/PadControl.h"

namespace fh {

// The keys and pad controls of one action.
struct ActionBinding {
    std::vector<KeyCode> keys;
    std::vector<PadControl> pad;
    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

// The player's controls: for every action of ControlActions() its keys and pad
// controls, kept in controls.json in the data folder. A missing file means the
// defaults; a file that cannot be read as the controls is moved aside (one log
// line) and the defaults are used; a bad entry inside a good file is skipped with a
// log line and the rest is kept. Saving writes a temporary file and renames it over
// the old one, so a failed write leaves the old file as it was.
class ControlBindings {
public:
    // An axis direction has two key slots in the input system; pads get as many.
    static constexpr size_t kMaxKeys = 2;
    static constexpr size_t kMaxPad = 2;
    static constexpr const char* kFileName = "controls.json";

    // `dataDir` empty: nothing is read or written.
    explicit ControlBindings(std::filesystem::path dataDir = {});

    const std::filesystem::path& file() const { return file_; }
    void Load(Logger& log);
    bool Save(Logger& log) const;
    // The file's text for these bindings.
    std::string ToJson() const;

    const ActionBinding& binding(size_t action) const { return bindings_.at(action); }
    // Replace an action's keys or pad controls (duplicates and slots beyond the limit dropped).
    void SetKeys(size_t action, std::vector<KeyCode> keys);
    void SetPad(size_t action, std::vector<PadControl> pad);
    void ResetToDefaults();

    // The actions that share a key or pad control with `action` and may be in use
    // together with it, in table order.
    std::vector<size_t> ConflictsOf(size_t action) const;
    // Counts changes, so a reader applies them once.
    uint64_t revision() const { return revision_; }

private:
    bool ReadFile(Logger& log, std::string* why);
    void MoveAside(Logger& log, std::string_view why) const;

    std::filesystem::path file_;
    std::vector<ActionBinding> bindings_;
    uint64_t revision_ = 0;
};

// "W / UpArrow", "righttrigger"; "-" when there is none.
std::string DescribeKeys(const ActionBinding& binding);
std::string DescribePad(const ActionBinding& binding);

}  // namespace fh
