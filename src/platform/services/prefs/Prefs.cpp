/*
 * Keeps preferences in memory and stores them in a one-table SQLite file. Open runs from the
 * constructor: it checks the file and loads its rows into `values_`, moves a damaged file aside
 * and starts again, or falls back to reading only. From then on gets and sets touch only memory,
 * while `dirty_` names the changed keys and `cleared_` says that the old rows must go first. Save
 * and Restore write these changes in one transaction through WriteChanges and drop the marks only
 * after it commits, so a failed write can be tried again.
 */
#include "platform/services/prefs/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/files/DataFolder.h"

namespace fh {

namespace {

// The table as the game creates it, and as SQLite then keeps its text in the schema.
constexpr const char* kTableSql =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";
// The index SQLite makes for the primary key; the one other object the schema holds.
constexpr std::string_view kKeyIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kCopyInfix = ".before-";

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

// The index follows the order of the variant's types. These words are the ones the table's CHECK
// allows; another word would make the insert fail.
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

// The low byte is the primary code: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5, SQLITE_BUSY.
// The codes listed here say that the file cannot be opened or written, not that it is damaged, and
// so keep it from being moved aside.
bool CannotWrite(int code) {
    code &= 0xff;
    return code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_READONLY || code == SQLITE_BUSY ||
           code == SQLITE_AUTH;
}

// A version text comes from the store itself: only plain characters reach a file name.
std::string FileNameSafe(std::string_view label) {
    constexpr std::size_t kMaxLength = 64;
    std::string out;
    for (char c : label.substr(0, kMaxLength)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_' || c == '+';
        // A '/' becomes '_' too, so the label cannot lead to another folder: "1.2/beta 3" gives
        // "1.2_beta_3".
        out += plain ? c : '_';
    }
    return out.empty() ? "unknown" : out;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Open(); }

Prefs::~Prefs() {
    Save();
    Close();
}

void Prefs::Shutdown() {
    Save();
    Close();
}

bool Prefs::Open() {
    std::string why;
    OpenResult r = OpenAndCheck(&why);
    // A file that passes the checks can still fail while its rows are read, and is then treated as
    // damaged too.
    if (r == OpenResult::Damaged || (r == OpenResult::Ok && !LoadAll())) {
        values_.clear();
        // Moved while still open: closing the connection first would delete the log beside it.
        MoveDamagedFileAside(why.empty() ? "it could not be read" : why);
        Close();
        // After a successful move this makes a new, empty file under the old name, so there is
        // nothing to load. There is no third try: another failure leads to the read-only path
        // below.
        r = OpenAndCheck(&why);
    }
    if (r == OpenResult::Ok) {
        // SQLite may open a write-protected file read-only although read-write was asked for, so a
        // successful open does not settle it. The values already loaded stay usable.
        writable_ = sqlite3_db_readonly(db_, "main") == 0;
        if (writable_) return true;
        why = "the file is read-only";
    } else {
        // A file we may not write is not ours to move: what it holds is read, if it can be.
        Close();
        values_.clear();
        OpenReadOnly();
    }
    Debug::LogError(fmt::format("Preferences: {} cannot be written ({}); progress made in this run will not be saved",
                                file_.string(), why));
    return false;
}

Prefs::OpenResult Prefs::OpenAndCheck(std::string* why) {
    DataFolder::Create(file_.parent_path());
    // Made before SQLite opens it, so that the file is private from the start; SQLite gives the
    // -wal and -shm files the permissions of the database file. An empty file is a valid empty
    // database.
    DataFolder::CreatePrivateFile(file_);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return OpenResult::CannotOpen;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a finished save is on the disk, through a crash of the game or
    // of the machine.
    if (!ExecQuiet("PRAGMA journal_mode=WAL") || !ExecQuiet("PRAGMA synchronous=FULL")) {
        *why = sqlite3_errmsg(db_);
        // `db_` stays open here and in the later failures, since Open moves a damaged file aside
        // before it closes the connection.
        return CannotWrite(sqlite3_errcode(db_)) ? OpenResult::CannotOpen : OpenResult::Damaged;
    }
    if (OpenResult r = CheckSchema(why); r != OpenResult::Ok) return r;
    // The full check, not the quick one: damage to an index or a b-tree that the quick
    // check misses makes saves fail, or report success and leave a malformed file.
    // The store is small, so it costs little at start.
    Statement check(db_, "PRAGMA integrity_check(1)");
    // A sound database gives the single row "ok". Failures from here on leave `why` as it was;
    // when it is empty, Open reports "it could not be read".
    if (!check || sqlite3_step(check.stmt) != SQLITE_ROW) return OpenResult::Damaged;
    auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    return verdict && std::string_view(verdict) == "ok" ? OpenResult::Ok : OpenResult::Damaged;
}

// Exactly the game's table and its key index. Anything else changes what a save does:
// another column definition can refuse every row, a view or a trigger can take them
// while reporting success, an index can make them conflict.
Prefs::OpenResult Prefs::CheckSchema(std::string* why) {
    Statement q(db_, "SELECT type, name, sql FROM sqlite_master");
    if (!q) {
        *why = sqlite3_errmsg(db_);
        return CannotWrite(sqlite3_errcode(db_)) ? OpenResult::CannotOpen : OpenResult::Damaged;
    }
    bool table = false;
    bool objects = false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        // Set for SQLite's own "sqlite_" tables too, which are let through below: a file with
        // those but no prefs table counts as damaged, not as new.
        objects = true;
        // A NULL column reads as an empty string. SQLite keeps no SQL text for the index of a
        // primary key, which the check below relies on.
        auto text = [&](int column) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, column));
            return std::string(t ? t : "");
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        // The text must match exactly, so even a change of spacing in kTableSql would make
        // existing stores count as damaged.
        if (type == "table" && name == "prefs" && sql == kTableSql) {
            table = true;
        } else if (!(type == "index" && name == kKeyIndex && sql.empty()) &&
                   !(type == "table" && name.rfind("sqlite_", 0) == 0)) {
            *why = type == "table" && name == "prefs"
                       ? "the prefs table is not the game's"
                       : fmt::format("it holds a {} \"{}\" the game did not make", type, name);
            return OpenResult::Damaged;
        }
    }
    // The loop also ends on an error, which must not pass for the end of the list: an unread file
    // would look empty and get a new table.
    if (rc != SQLITE_DONE) {
        *why = sqlite3_errmsg(db_);
        return CannotWrite(rc) ? OpenResult::CannotOpen : OpenResult::Damaged;
    }
    if (table) return OpenResult::Ok;
    if (objects) {
        *why = "it has no prefs table";
        return OpenResult::Damaged;
    }
    if (ExecQuiet(kTableSql)) return OpenResult::Ok;
    *why = sqlite3_errmsg(db_);
    return CannotWrite(sqlite3_errcode(db_)) ? OpenResult::CannotOpen : OpenResult::Damaged;
}

// Loads what it can and closes at once: with `db_` null, later saves fail without touching the
// file, while reads go on from memory. An empty file fails here, as CheckSchema cannot create the
// table through a read-only connection.
bool Prefs::OpenReadOnly() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    std::string why;
    bool ok = CheckSchema(&why) == OpenResult::Ok && LoadAll();
    if (!ok) values_.clear();
    Close();
    return ok;
}

void Prefs::MoveDamagedFileAside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    // The write-ahead log may hold the newest saves: it goes with its file, so the copy
    // aside opens with them. The shared-memory index goes too, never to be read by a new store.
    std::string error;
    auto aside = DataFolder::MoveAside(file_, "damaged", {"-wal", "-shm"}, &error);
    if (!aside) {
        Debug::LogError(fmt::format("Preferences: {} was damaged ({}) and could not be moved aside: {}", file_.string(),
                                    reason, error));
        return;
    }
    Debug::LogError(fmt::format("Preferences: {} was damaged ({}); moved it to {} and started with an empty store",
                                file_.string(), reason, aside->string()));
}

std::optional<std::filesystem::path> Prefs::KeepCopy(std::string_view label) {
    if (!db_ || !writable_) return std::nullopt;
    // VACUUM copies the database and not `values_`, so changes still in memory are saved first.
    Save();
    auto base = file_;
    base += kCopyInfix + FileNameSafe(label);
    // With a store "p.db" and the label "1.0" the copy is "p.db.before-1.0", or
    // "p.db.before-1.0-2" when that is taken. The side names must be free as well, so that no
    // leftover journal or log sits beside the new copy.
    const auto copy = DataFolder::FreeName(base, {"-journal", "-wal"});
    // Made first, empty and private: the copy holds the same progress as the store.
    if (!DataFolder::CreatePrivateFile(copy)) {
        Debug::LogError("Preferences: cannot create " + copy.string());
        return std::nullopt;
    }
    // VACUUM INTO accepts a target that exists as long as it is empty, which lets it fill the
    // private file made above.
    Statement vacuum(db_, "VACUUM INTO ?1");
    if (vacuum) sqlite3_bind_text(vacuum.stmt, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
    if (!vacuum || sqlite3_step(vacuum.stmt) != SQLITE_DONE) {
        Debug::LogError(
            fmt::format("Preferences: copying the store to {} failed: {}", copy.string(), sqlite3_errmsg(db_)));
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        return std::nullopt;
    }
    PruneCopies();
    return copy;
}

// The newest copies stay; a tie in time goes to the later name.
void Prefs::PruneCopies() const {
    namespace fs = std::filesystem;
    const std::string prefix = file_.filename().string() + kCopyInfix;
    std::vector<std::pair<fs::file_time_type, fs::path>> copies;
    std::error_code ec;
    for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
        // Side files are not counted, or they would take places meant for copies.
        if (name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        copies.emplace_back(fs::last_write_time(it->path(), ec), it->path());
    }
    if (copies.size() <= kMaxCopies) return;
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a > b; });
    for (std::size_t i = kMaxCopies; i < copies.size(); ++i) fs::remove(copies[i].second, ec);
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
            // A finite 1e39 is above the float maximum of about 3.4e38 and is skipped, while an
            // infinity passes, as a float can hold it.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                Debug::LogWarning(fmt::format("Preferences: ignored \"{}\": {} is outside the range of a float", key, v));
                continue;
            }
            values_[key] = static_cast<float>(v);
        } else {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 2));
            // Asked for after the text, so that it counts the bytes of the converted value; with
            // the length given, a string containing a NUL is kept whole.
            int len = sqlite3_column_bytes(q.stmt, 2);
            values_[key] = std::string(text ? text : "", static_cast<size_t>(len));
        }
    }
    // Any other code means that the rows were cut short, and the callers then drop what was
    // loaded.
    return rc == SQLITE_DONE;
}

void Prefs::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Prefs::durable() const {
    if (!db_) return false;
    Statement mode(db_, "PRAGMA journal_mode");
    Statement sync(db_, "PRAGMA synchronous");
    if (!mode || !sync || sqlite3_step(mode.stmt) != SQLITE_ROW || sqlite3_step(sync.stmt) != SQLITE_ROW) return false;
    auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.stmt, 0));
    constexpr int kFull = 2;
    return name && std::string_view(name) == "wal" && sqlite3_column_int(sync.stmt, 0) >= kFull;
}

bool Prefs::ExecQuiet(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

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

// Changes memory only. A key set many times between saves is marked once, and only its last value
// is written.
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
    // Earlier changes are dropped with their values; keys set from here on are marked anew and
    // written after the old rows are deleted.
    dirty_.clear();
    cleared_ = true;
}

bool Prefs::Save() {
    if (!pending()) return true;
    // An unwritable store was reported once at start; every save is not another line.
    if (!db_ || !writable_) return false;
    size_t count = dirty_.size();
    if (!WriteChanges()) {
        // WriteChanges can fail with its transaction still open; left so, the next BEGIN would
        // fail too.
        Exec("ROLLBACK");
        Debug::LogError("Preferences: saving failed; the changes are kept for the next save");
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    Trace::Emit("prefs", fmt::format("saved {} keys", count));
    return true;
}

// Replaces everything: `cleared_` makes WriteChanges delete the old rows, and every given key is
// marked for writing. If a key comes twice, the last value wins. False means only that the disk
// was not updated: memory holds the new values, and the marks stay for a later Save.
bool Prefs::Restore(const std::vector<std::pair<std::string, Value>>& values) {
    values_.clear();
    dirty_.clear();
    for (const auto& [key, value] : values) {
        values_.insert_or_assign(key, value);
        dirty_.insert(key);
    }
    cleared_ = true;
    if (!db_ || !writable_) return false;
    if (!WriteChanges()) {
        Exec("ROLLBACK");
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    return true;
}

bool Prefs::WriteChanges() {
    // Takes the write lock at the start, so a file locked by another writer fails here and not
    // halfway through the rows.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // In the same transaction as the inserts, so a crash cannot leave the old rows deleted and the
    // new ones unwritten. It must come first: after DeleteAll and SetInt("a", 1) the table ends up
    // with just "a".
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
