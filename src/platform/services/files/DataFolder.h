#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// File handling shared by every service that keeps files in the data folder. What is
// there holds the player's progress and habits: folders are created 0700 and files
// 0600 whatever the umask, and nothing found there ever replaces something else.
class DataFolder {
public:
    // Creates `folder` and any missing parents, each 0700; existing ones are left alone.
    static bool Create(const std::filesystem::path& folder, std::string* error = nullptr);

    // Opens (creating 0600 if missing) with the given open(2) flags; -1 and errno on failure.
    static int OpenPrivate(const std::filesystem::path& file, int flags);
    // Creates an empty 0600 file unless something already has the name.
    static bool CreatePrivateFile(const std::filesystem::path& file);

    // Writes `text` to a 0600 temporary beside `file` and renames it over `file`, so a
    // crash leaves the old or the new contents. With `durable`, the data and the rename
    // are synced to the disk before it returns.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view text, bool durable,
                                std::string* error = nullptr);

    // The first of `base`, `base-2`, `base-3`, ... that is free along with each
    // companion (`name + suffix`).
    static std::filesystem::path FreeName(const std::filesystem::path& base,
                                          const std::vector<std::string>& companions = {});

    // Moves a refused file to `<file>.<tag>-<unix seconds>` (with a counter when that is
    // taken), never over another file; each companion (`file + suffix`, such as a
    // database's "-wal") that exists goes with it under the same new name. The new
    // path, or nothing (with `error` set) when the file could not be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag,
                                                          const std::vector<std::string>& companions = {},
                                                          std::string* error = nullptr);

    // Renames without ever replacing: false with errno EEXIST when `to` exists.
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace fh
