#include "startup/DeletePreviousData.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/os/OS.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/StoredKeys.h"

namespace fh {

DeletePreviousData::DeletePreviousData() = default;

void DeletePreviousData::OnEnable() {
    const std::string running = OS::Version();
    bool known = keys::CurrentVersion.Exists();
    if (known && keys::CurrentVersion.Get() == running) {
        Debug::Log("Game Version up-to-date: " + running);
        return;
    }
    PlayerPrefs::DeleteAll();
    keys::CurrentVersion.Set(running);
    PlayerPrefs::Save();
    if (known) Debug::Log("Game Updated");
}

}  // namespace fh
