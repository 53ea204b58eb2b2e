#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/EngineService.h"

struct sqlite3;

namespace fh {

// The persistent key-value store: an SQLite file with one table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)
// in WAL mode, so players and tools can read it with the sqlite3 shell.
// Reads come from memory; writes go to memory and reach the file, as one
// transaction, at Save(), at scene switches and at orderly quit.
class Prefs : public EngineService {
public:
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

    bool pending() const { return cleared_ || !dirty_.empty(); }
    const std::filesystem::path& file() const { return file_; }

    void SaveState() override { Save(); }
    void Shutdown() override;

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Ok, CannotOpen, Damaged };
    bool Open();
    OpenResult OpenAndCheck();
    void MoveDamagedFileAside(const std::string& reason);
    bool LoadAll();
    void Close();
    void Set(std::string_view key, Value value);
    bool WriteChanges();
    bool Exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool cleared_ = false;
};

}  // namespace fh
