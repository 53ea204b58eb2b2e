/*
 * Forwards each call to the current engine's Prefs service, which holds the values and writes them
 * to disk. Store finds that service anew on each call, so nothing is kept here. Without it, reads
 * give the caller's default, HasKey gives false and the writing calls do nothing.
 */
#include "platform/services/prefs/PlayerPrefs.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/prefs/Prefs.h"

namespace fh::PlayerPrefs {

namespace {
// Logs on every failed lookup, so callers only test for null and add no message of their own.
Prefs* Store() {
    Engine* e = Engine::TryGet();
    Prefs* p = e ? e->GetService<Prefs>() : nullptr;
    if (!p) Debug::LogError("PlayerPrefs: this engine has no preference store");
    return p;
}
}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    Prefs* p = Store();
    return p ? p->GetInt(key, defaultValue) : defaultValue;
}
float GetFloat(std::string_view key, float defaultValue) {
    Prefs* p = Store();
    return p ? p->GetFloat(key, defaultValue) : defaultValue;
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    Prefs* p = Store();
    return p ? p->GetString(key, defaultValue) : std::string(defaultValue);
}
void SetInt(std::string_view key, int value) {
    if (Prefs* p = Store()) p->SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    if (Prefs* p = Store()) p->SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    if (Prefs* p = Store()) p->SetString(key, value);
}
bool HasKey(std::string_view key) {
    Prefs* p = Store();
    return p && p->HasKey(key);
}
void DeleteAll() {
    if (Prefs* p = Store()) p->DeleteAll();
}
void Save() {
    if (Prefs* p = Store()) p->Save();
}

}  // namespace fh::PlayerPrefs
