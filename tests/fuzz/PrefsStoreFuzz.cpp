// prefs.sqlite3 as any bytes on disk: the store opens it or puts it aside and starts a
// new one, and in both cases a save afterwards is really kept.
#include <sqlite3.h>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/services/prefs/Prefs.h"

using namespace fh;

namespace {

constexpr int kCounter = 424242;
constexpr const char* kName = "fuzz-name";

bool IntegrityOk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = verdict && std::string_view(verdict) == "ok";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto folder = fuzz::CleanFolder();
    auto file = folder / "prefs.sqlite3";
    fuzz::WriteFile(file, fuzz::AsText(bytes, size));
    // The store traces through the engine's logger; a bare engine, no other services.
    EngineOptions options;
    options.dataDir = folder;
    Engine engine(options);
    engine.log().SetSink([](const LogRecord&) {});
    {
        Prefs prefs(file);
        // Whatever was read from the file answers like any stored value.
        (void)prefs.GetInt("Coins", 0);
        (void)prefs.GetFloat("Volume", 1.0f);
        (void)prefs.GetString("Name", "");
        prefs.SetInt("Counter", kCounter);
        prefs.SetString("Name", kName);
        // The folder is writable, so no file may keep a save from reaching the disk.
        FUZZ_CHECK(prefs.Save());
    }
    FUZZ_CHECK(IntegrityOk(file));
    Prefs reopened(file);
    FUZZ_CHECK(reopened.GetInt("Counter", 0) == kCounter);
    FUZZ_CHECK(reopened.GetString("Name", "") == kName);
    return 0;
}
