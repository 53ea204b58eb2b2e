/*
 * Creates folders and files that only their owner can access, replaces files in one step and moves
 * files out of the way without overwriting others. System calls report through errno, which the
 * callers turn into text, so it must be read before another call can change it. WriteAtomically
 * builds on OpenPrivate for its temporary file, and MoveAside pairs a name search with a rename
 * that refuses a taken name.
 */
#include "platform/services/files/DataFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace fh {

namespace {

namespace fs = std::filesystem;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string ErrnoText(const fs::path& path, const char* what) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Creating first and looking only on EEXIST leaves no gap between check and creation. A folder
// that already exists keeps its mode.
bool MakeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken the owner's own bits.
        ::chmod(folder.c_str(), 0700);
        return true;
    }
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        // errno would otherwise still say that the path exists, and Create builds its message from
        // it.
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// One write may take only part of the text: if 4,096 of 10,000 bytes go out, the loop goes on with
// the other 5,904.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own sync for the new name to
// survive a power loss. This is best effort: failures are not reported.
void SyncFolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// lstat makes a dangling link count as taken, and so does an error other than ENOENT, since the
// name is then not known to be free.
bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

}  // namespace

bool DataFolder::Create(const fs::path& folder, std::string* error) {
    if (folder.empty()) {
        SetError(error, "no folder given");
        return false;
    }
    fs::path built;
    for (const fs::path& part : folder) {
        built /= part;
        // For "/a/b" the root is skipped, then "/a" and "/a/b" are made in turn; a trailing slash
        // gives an empty part, skipped too.
        if (part == built.root_path() || part.empty()) continue;
        if (!MakeFolder(built)) {
            SetError(error, ErrnoText(built, "cannot create"));
            return false;
        }
    }
    return true;
}

int DataFolder::OpenPrivate(const fs::path& file, int flags) {
    // O_EXCL shows whether this call created the file, so the forced mode applies to new files and
    // existing ones take the path below.
    int fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // whatever the umask left
        return fd;
    }
    if (errno != EEXIST || (flags & O_EXCL)) return -1;
    fd = ::open(file.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
    if (fd < 0) return -1;
    // A file an earlier build left readable by others is narrowed to the player.
    struct stat st {};
    // Mode 0644 becomes 0600. Files of another owner and anything but regular files keep their
    // mode.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::fchmod(fd, st.st_mode & 0700);
    return fd;
}

// An existing name is a failure and its file stays untouched.
bool DataFolder::CreatePrivateFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool DataFolder::WriteAtomically(const fs::path& file, std::string_view text, bool durable, std::string* error) {
    // The temporary file lies in the same folder because rename cannot cross file systems. Its
    // name is fixed, so two writers of the same file must be kept apart.
    const fs::path temp = WithSuffix(file, ".tmp");
    int fd = OpenPrivate(temp, O_WRONLY | O_TRUNC);
    if (fd < 0) {
        SetError(error, ErrnoText(temp, "cannot open"));
        return false;
    }
    // Synced before the rename; otherwise a power loss could leave the new name on incomplete
    // contents.
    bool ok = WriteAll(fd, text) && (!durable || ::fsync(fd) == 0);
    if (!ok) SetError(error, ErrnoText(temp, "cannot write"));
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        SetError(error, ErrnoText(file, "cannot replace"));
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) SyncFolderOf(file);
    return true;
}

// Tries base, then base-2, base-3 and so on, until the name and all its companion names are free
// together. Nothing is reserved, so the caller must still rename without replacing.
fs::path DataFolder::FreeName(const fs::path& base, const std::vector<std::string>& companions) {
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? base : WithSuffix(base, "-" + std::to_string(n));
        bool free = !Exists(candidate);
        for (const std::string& suffix : companions) free = free && !Exists(WithSuffix(candidate, suffix));
        if (free) return candidate;
    }
}

bool DataFolder::RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, such as EEXIST, are real refusals and stay in errno for MoveAside to read.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the flag: a hard link refuses an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

std::optional<fs::path> DataFolder::MoveAside(const fs::path& file, std::string_view tag,
                                              const std::vector<std::string>& companions, std::string* error) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // For "x.json", tag "old" and second 1000 this is "x.json.old-1000"; if that is taken,
    // FreeName goes on to "x.json.old-1000-2".
    const fs::path base = WithSuffix(file, "." + std::string(tag) + "-" + std::to_string(stamp));
    // Another process may take the free name first: then the next one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path aside = FreeName(base, companions);
        // The main file goes first, so a failure here leaves the companions where they were.
        if (!RenameNoReplace(file, aside)) {
            if (errno == EEXIST) continue;
            SetError(error, std::strerror(errno));
            return std::nullopt;
        }
        for (const std::string& suffix : companions) {
            fs::path from = WithSuffix(file, suffix);
            // A companion left behind would be read as part of the file that comes next.
            if (Exists(from) && !RenameNoReplace(from, WithSuffix(aside, suffix))) ::unlink(from.c_str());
        }
        return aside;
    }
    SetError(error, "no free name beside it");
    return std::nullopt;
}

}  // namespace fh
