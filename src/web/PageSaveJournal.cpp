/*
 * Carries preference changes to the page's script as JSON and reads them back. Record sends one
 * object per change; Unconfirmed fetches the script's whole text, expects an array of such objects
 * and returns the changes in array order. RecordOf and ChangeOf must agree on the field names,
 * since a record that matches none of them is skipped.
 */
#include "web/PageSaveJournal.h"

#include <emscripten.h>

#include <string>

#include "platform/Json.h"
#include "platform/Log.h"

namespace {

// One record: {"key": ..., "int" | "float" | "string": value} or {"key": ..., "deleted": true}.
Json RecordOf(const engine::PreferenceJournal::Change& change) {
  Json record{{"key", change.key}};
  if (!change.value) {
    record["deleted"] = true;
  } else if (const int* number = std::get_if<int>(&*change.value)) {
    record["int"] = *number;
  } else if (const float* real = std::get_if<float>(&*change.value)) {
    record["float"] = *real;
  } else {
    record["string"] = std::get<std::string>(*change.value);
  }
  return record;
}

// On false, change may already hold the key, so the caller must drop it.
bool ChangeOf(const Json& record, engine::PreferenceJournal::Change& change) {
  if (!record.is_object() || !record.contains("key") || !record["key"].is_string()) return false;
  change.key = record["key"].get<std::string>();
  if (record.value("deleted", false) == true) {
    change.value.reset();
  } else if (record.contains("int") && record["int"].is_number_integer()) {
    change.value = record["int"].get<int>();
  } else if (record.contains("float") && record["float"].is_number()) {
    change.value = record["float"].get<float>();
  } else if (record.contains("string") && record["string"].is_string()) {
    change.value = record["string"].get<std::string>();
  } else {
    return false;
  }
  return true;
}

}  // namespace

void PageSaveJournal::Record(const Change& change) {
  // Invalid UTF-8 is replaced, because the default handler would throw. JSON escapes a zero byte,
  // so UTF8ToString does not stop early.
  const std::string line = RecordOf(change).dump(-1, ' ', false, Json::error_handler_t::replace);
  EM_ASM({ if (Module.swerveJournal) Module.swerveJournal.record(UTF8ToString($0)); }, line.c_str());
}

std::vector<PageSaveJournal::Change> PageSaveJournal::Unconfirmed() {
  // The size includes the terminator that stringToUTF8 writes: "[]" gives 3 and is cut back to 2
  // below. 0 means no journal, 1 an empty text.
  const int size = EM_ASM_INT({ return Module.swerveJournal ? lengthBytesUTF8(Module.swerveJournal.text()) + 1 : 0; });
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  EM_ASM({ stringToUTF8(Module.swerveJournal.text(), $0, $1); }, text.data(), size);
  text.resize(static_cast<std::size_t>(size - 1));
  // With exceptions off, malformed text yields a discarded value, which is tested next.
  const Json records = Json::parse(text, nullptr, false);
  if (records.is_discarded() || !records.is_array()) {
    Log::Warning("Store: the page's journal of saves is unreadable; the saved folder is used as it is");
    return {};
  }
  std::vector<Change> changes;
  std::size_t skipped = 0;
  for (const Json& record : records) {
    Change change;
    if (ChangeOf(record, change)) {
      changes.push_back(std::move(change));
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) Log::Warning("Store: skipped " + std::to_string(skipped) + " unreadable records of the page's journal of saves");
  return changes;
}
