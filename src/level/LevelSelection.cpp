#include "level/LevelSelection.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh::LevelSelection {

namespace {

// Held, not weak: the controller's memory stays while it is the last one, so its
// level number outlives the menu scene.
struct Entry {
    Held<Object> owner;
    ILevelSelection* selection = nullptr;
    int ownLevel = 0;  // used while no controller has registered
};

ProcessWide<Entry>& Current() {
    static ProcessWide<Entry> current;
    return current;
}

}  // namespace

void Register(Object& owner, ILevelSelection& selection) {
    Entry& e = Current().get();
    e.owner.reset(&owner);
    e.selection = &selection;
}

ILevelSelection* Last() {
    const Entry& e = Current().get();
    return e.owner.peek() ? e.selection : nullptr;
}

int currentlevel() {
    if (ILevelSelection* s = Last()) return s->chosenLevel();
    int level = Current().get().ownLevel;
    Trace::Emit("level", "currentlevel: no menu controller, the level scene's own level " + std::to_string(level));
    return level;
}

void set_currentlevel(int level) {
    if (ILevelSelection* s = Last()) {
        s->set_chosenLevel(level);
        return;
    }
    Current().get().ownLevel = level;
    Trace::Emit("level", "currentlevel = " + std::to_string(level) + ": no menu controller, kept by the level scene");
}

}  // namespace fh::LevelSelection
