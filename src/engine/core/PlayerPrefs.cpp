/*
 * Passes typed reads and writes to the one PreferenceStore. A getter returns its fallback when the
 * key is absent or holds another type. Writes made while a Transaction lives wait in the store and
 * are committed together when the outermost one ends.
 */
#include "platform/PlayerPrefs.h"

#include <exception>

#include "engine/core/PreferenceStore.h"

namespace {

using engine::PreferenceStore;

// The stored value when it exists with type T; a value of another type reads as absent.
template <class T>
const T* StoredAs(const std::optional<PreferenceStore::Value>& stored) {
  return stored ? std::get_if<T>(&*stored) : nullptr;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
  // Must stay a named local: StoredAs returns a pointer into it.
  const auto stored = PreferenceStore::Get().Read(key);
  const int* value = StoredAs<int>(stored);
  return value ? *value : fallback;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { PreferenceStore::Get().Write(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
  const auto stored = PreferenceStore::Get().Read(key);
  const float* value = StoredAs<float>(stored);
  return value ? *value : fallback;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { PreferenceStore::Get().Write(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  const auto stored = PreferenceStore::Get().Read(key);
  const std::string* value = StoredAs<std::string>(stored);
  return value ? *value : std::string(fallback);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  PreferenceStore::Get().Write(key, std::string(value));
}

// True for a value of any type, so GetInt may still return its fallback.
bool PlayerPrefs::HasKey(std::string_view key) { return PreferenceStore::Get().Read(key).has_value(); }

void PlayerPrefs::DeleteKey(std::string_view key) { PreferenceStore::Get().Delete(key); }

void PlayerPrefs::Save() { PreferenceStore::Get().Flush(); }

PlayerPrefs::Transaction::Transaction() : exceptionsAtStart(std::uncaught_exceptions()) {
  PreferenceStore::Get().BeginTransaction();
}

PlayerPrefs::Transaction::~Transaction() {
  // Comparing counts, not testing for any exception, lets a transaction begun during an earlier
  // unwinding still commit.
  if (std::uncaught_exceptions() > exceptionsAtStart) {
    // Abandoning an inner transaction also drops the changes of those around it.
    PreferenceStore::Get().AbandonTransaction();
  } else {
    PreferenceStore::Get().CommitTransaction();
  }
}
