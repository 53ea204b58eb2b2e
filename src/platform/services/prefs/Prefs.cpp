#include "platform/services/prefs/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

// SQLite keeps a NaN double as NULL, which the table refuses (and one refused row
// would hold back every save): NaN is written as this text instead.
constexpr const char* kNaNText = "NaN";

// Statements are finalised however a function leaves.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

// The file holds the player's progress: readable by the player only.
void CreatePrivateFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return;
    int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

std::string KindOf(const std::variant<int, float, std::string>& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

std::string Describe(const std::variant<int, float, std::string>& v) {
    switch (v.index()) {
        case 0: return std::to_string(std::get<int>(v));
        case 1: return fmt::format("{}", std::get<float>(v));
        default: return "\"" + std::get<std::string>(v) + "\"";
    }
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    if (!Open()) Debug::LogError("Preferences: cannot open " + file_.string() + "; values last for this run only");
}

Prefs::~Prefs() {
    Save();
    Close();
}

void Prefs::Shutdown() {
    Save();
    Close();
}

bool Prefs::Open() {
    OpenResult r = OpenAndCheck();
    if (r == OpenResult::Ok && LoadAll()) return true;
    values_.clear();
    // A file we may not open is not ours to move: only a damaged one goes aside.
    if (r == OpenResult::CannotOpen) {
        Close();
        return false;
    }
    // Moved while still open: closing the connection first would delete the log beside it.
    MoveDamagedFileAside("it could not be read");
    Close();
    return OpenAndCheck() == OpenResult::Ok;
}

Prefs::OpenResult Prefs::OpenAndCheck() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    CreatePrivateFile(file_);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Close();
        return OpenResult::CannotOpen;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL keeps every committed save through a crash of the game; NORMAL sync is what
    // makes a save cheap enough to run at every scene switch.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) {
        int code = sqlite3_errcode(db_) & 0xff;
        return code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_READONLY || code == SQLITE_BUSY
                   ? OpenResult::CannotOpen
                   : OpenResult::Damaged;
    }
    Statement check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.stmt) != SQLITE_ROW) return OpenResult::Damaged;
    auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    return verdict && std::string_view(verdict) == "ok" ? OpenResult::Ok : OpenResult::Damaged;
}

void Prefs::MoveDamagedFileAside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    auto aside = file_;
    aside += fmt::format(".damaged-{}", stamp);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Debug::LogError(fmt::format("Preferences: {} was damaged ({}) and could not be moved aside: {}", file_.string(),
                                    reason, ec.message()));
        return;
    }
    // The write-ahead log may hold the newest saves: it goes with its file, so the copy
    // aside opens with them. The shared-memory index is rebuilt from it.
    auto side = [this](const char* suffix) {
        auto p = file_;
        p += suffix;
        return p;
    };
    auto asideLog = aside;
    asideLog += "-wal";
    if (std::filesystem::exists(side("-wal"), ec)) std::filesystem::rename(side("-wal"), asideLog, ec);
    std::filesystem::remove(side("-wal"), ec);
    std::filesystem::remove(side("-shm"), ec);
    Debug::LogError(fmt::format("Preferences: {} was damaged ({}); moved it to {} and started with an empty store",
                                file_.string(), reason, aside.string()));
}

bool Prefs::LoadAll() {
    Statement q(db_, "SELECT key, kind, value FROM prefs");
    if (!q) return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1));
        if (!key || !kind) continue;
        std::string_view k(kind);
        if (k == "int") {
            sqlite3_int64 v = sqlite3_column_int64(q.stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                Debug::LogWarning(fmt::format("Preferences: ignored \"{}\": {} is not a 32-bit integer", key, v));
                continue;
            }
            values_[key] = static_cast<int>(v);
        } else if (k == "float") {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
            if (sqlite3_column_type(q.stmt, 2) == SQLITE_TEXT && text && std::string_view(text) == kNaNText) {
                values_[key] = std::numeric_limits<float>::quiet_NaN();
                continue;
            }
            double v = sqlite3_column_double(q.stmt, 2);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                Debug::LogWarning(fmt::format("Preferences: ignored \"{}\": {} is outside the range of a float", key, v));
                continue;
            }
            values_[key] = static_cast<float>(v);
        } else {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
            int len = sqlite3_column_bytes(q.stmt, 2);
            values_[key] = std::string(text ? text : "", static_cast<size_t>(len));
        }
    }
    return rc == SQLITE_DONE;
}

void Prefs::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Prefs::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Debug::LogError(fmt::format("Preferences: {} failed: {}", sql, err ? err : "unknown error"));
    sqlite3_free(err);
    return false;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::Set(std::string_view key, Value value) {
    if (Engine::Get().log().Wants("prefs"))
        Trace::Emit("prefs", fmt::format("set \"{}\" = {} ({})", key, Describe(value), KindOf(value)));
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_.insert(std::string(key));
}

void Prefs::DeleteAll() {
    Trace::Emit("prefs", "delete all");
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

bool Prefs::Save() {
    if (!pending()) return true;
    if (!db_) return false;
    size_t count = dirty_.size();
    if (!WriteChanges()) {
        Exec("ROLLBACK");
        Debug::LogError("Preferences: saving failed; the changes are kept for the next save");
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    Trace::Emit("prefs", fmt::format("saved {} keys", count));
    return true;
}

bool Prefs::WriteChanges() {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (cleared_ && !Exec("DELETE FROM prefs")) return false;
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)");
    if (!upsert) return false;
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end()) continue;
        const Value& v = it->second;
        std::string kind = KindOf(v);
        sqlite3_reset(upsert.stmt);
        sqlite3_bind_text(upsert.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert.stmt, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
        if (v.index() == 0) sqlite3_bind_int(upsert.stmt, 3, std::get<int>(v));
        if (v.index() == 1) {
            float f = std::get<float>(v);
            if (std::isnan(f))
                sqlite3_bind_text(upsert.stmt, 3, kNaNText, -1, SQLITE_STATIC);
            else
                sqlite3_bind_double(upsert.stmt, 3, f);
        }
        if (v.index() == 2) {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert.stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(upsert.stmt) != SQLITE_DONE) {
            Debug::LogError(fmt::format("Preferences: writing \"{}\" failed: {}", key, sqlite3_errmsg(db_)));
            return false;
        }
    }
    return Exec("COMMIT");
}

}  // namespace fh
