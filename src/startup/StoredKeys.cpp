/*
 * Forwards typed keys to PlayerPrefs: a fixed key passes its own name and default, a numbered one
 * builds its name once in the constructor and reuses it.
 */
#include "startup/StoredKeys.h"

#include "platform/services/prefs/PlayerPrefs.h"

namespace fh::keys {

int IntKey::Get() const { return PlayerPrefs::GetInt(name, defaultValue); }
void IntKey::Set(int value) const { PlayerPrefs::SetInt(name, value); }
// Get answers 0 both for a missing Coins key and for a stored 0; Exists tells the two apart.
bool IntKey::Exists() const { return PlayerPrefs::HasKey(name); }

std::string StringKey::Get() const { return PlayerPrefs::GetString(name, defaultValue); }
void StringKey::Set(std::string_view value) const { PlayerPrefs::SetString(name, value); }
bool StringKey::Exists() const { return PlayerPrefs::HasKey(name); }

// The number is not checked: -1 after "truck" gives "truck-1".
NumberedIntKey::NumberedIntKey(std::string_view prefix, long long number, int defaultValue)
    : name_(std::string(prefix) + std::to_string(number)), default_(defaultValue) {}

int NumberedIntKey::Get() const { return PlayerPrefs::GetInt(name_, default_); }
void NumberedIntKey::Set(int value) const { PlayerPrefs::SetInt(name_, value); }
bool NumberedIntKey::Exists() const { return PlayerPrefs::HasKey(name_); }

NumberedIntKey Truck(long long index) { return NumberedIntKey("truck", index); }
NumberedIntKey Animal(long long index) { return NumberedIntKey("animal", index); }
NumberedIntKey JobCompleted(long long job) { return NumberedIntKey("JobCompleted", job); }

}  // namespace fh::keys
