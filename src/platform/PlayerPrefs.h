#pragma once
// The preference store: ints, floats and strings by key. A set is durable when it returns.

#include <string>
#include <string_view>

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Makes sure everything set so far is on disk (every set already is; for the background event).
  static void Save();

  // The sets and deletes made while a Transaction lives are committed as one when the outermost
  // one ends: a purchase's coins and what it bought are stored both or neither. Left by an
  // exception, it drops its changes instead.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    int exceptionsAtStart;
  };
};
