#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/EngineService.h"

struct sqlite3;

namespace fh {

// The persistent key-value store: an SQLite file with one table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)
// in WAL mode with full sync, so a finished save survives a power cut, and players and
// tools can read it with the sqlite3 shell. A file whose schema is anything else (another
// table definition, a view, a trigger, an index) is treated as damaged: it is moved aside
// and play goes on with a new store.
// Reads come from memory; writes go to memory and reach the file, as one
// transaction, at Save(), at scene switches and at orderly quit.
class Prefs : public EngineService {
public:
    using Value = std::variant<int, float, std::string>;

    explicit Prefs(std::filesystem::path file);
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteAll();
    // Writes every change since the last save in one transaction; false when the
    // file could not be written (the changes stay pending for the next save).
    bool Save();
    // Makes `values` the whole store and writes it at once, without a trace line: a
    // replay starts from the store its recording started from, before its run has
    // written anything. False when the file could not be written.
    bool Restore(const std::vector<std::pair<std::string, Value>>& values);

    bool pending() const { return cleared_ || !dirty_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    // False when the file cannot be written (a read-only file or folder): said once at
    // start, and the values of this run last for this run only.
    bool writable() const { return writable_; }
    bool empty() const { return values_.empty(); }
    // Every key and its value, as reads see them (saved or not).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    // True when the open file is in WAL mode and every commit is synced to the disk.
    bool durable() const;

    // Copies the saved store to `<file>.before-<label>` (the label made safe for a file
    // name), keeping the newest kMaxCopies such copies; the game never reads them. The
    // copy's path, or nothing when it could not be made.
    static constexpr std::size_t kMaxCopies = 3;
    std::optional<std::filesystem::path> KeepCopy(std::string_view label);

    void SaveState() override { Save(); }
    void Shutdown() override;

private:
    enum class OpenResult { Ok, CannotOpen, Damaged };
    bool Open();
    OpenResult OpenAndCheck(std::string* why);
    OpenResult CheckSchema(std::string* why);
    bool OpenReadOnly();
    void MoveDamagedFileAside(const std::string& reason);
    void PruneCopies() const;
    bool LoadAll();
    void Close();
    void Set(std::string_view key, Value value);
    bool WriteChanges();
    bool Exec(const char* sql);
    bool ExecQuiet(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool cleared_ = false;
    bool writable_ = false;
};

}  // namespace fh
