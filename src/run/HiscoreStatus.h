#pragma once
// The two lines the menus show about a hiscore: the last score (may be empty) and the hiscore.

#include <string>
#include <utility>

class HiscoreStatus {
 public:
  HiscoreStatus(std::string lastScoreText, std::string hiscoreText)
      : lastScoreText(std::move(lastScoreText)), hiscoreText(std::move(hiscoreText)) {}

  const std::string& GetLastScoreText() const { return lastScoreText; }
  const std::string& GetHiscoreText() const { return hiscoreText; }
  bool HasLastScoreText() const { return !lastScoreText.empty(); }
  // Both lines with a line break between them, or the hiscore line alone.
  std::string GetText() const { return HasLastScoreText() ? lastScoreText + "\n" + hiscoreText : hiscoreText; }

 private:
  std::string lastScoreText;
  std::string hiscoreText;
};
