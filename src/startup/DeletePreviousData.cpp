#include "startup/DeletePreviousData.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/os/OS.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/services/prefs/Prefs.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

// The wipe takes the player's whole saved game: a copy of it is kept beside the store,
// so a wipe that should not have happened can be undone by hand.
void KeepCopyOfTheStore(bool known, const std::string& stored) {
    Prefs* prefs = Engine::Get().GetService<Prefs>();
    if (!prefs || (!known && prefs->empty())) return;
    if (auto copy = prefs->KeepCopy(known ? stored : "unknown")) Debug::Log("Saved game before the update kept as " + copy->string());
}

}  // namespace

DeletePreviousData::DeletePreviousData() = default;

void DeletePreviousData::OnEnable() {
    const std::string running = OS::Version();
    bool known = keys::CurrentVersion.Exists();
    const std::string stored = known ? keys::CurrentVersion.Get() : std::string();
    if (known && stored == running) {
        Debug::Log("Game Version up-to-date: " + running);
        return;
    }
    KeepCopyOfTheStore(known, stored);
    PlayerPrefs::DeleteAll();
    keys::CurrentVersion.Set(running);
    PlayerPrefs::Save();
    if (known) Debug::Log("Game Updated");
}

}  // namespace fh
