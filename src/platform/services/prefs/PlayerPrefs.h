#pragma once
#include <string>
#include <string_view>

namespace fh {

// Component-facing persistent key-value store of the current engine. A missing key,
// or a key stored with another type, reads the default.
namespace PlayerPrefs {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace fh
