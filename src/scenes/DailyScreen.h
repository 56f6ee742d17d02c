#pragma once
// The daily run's board of the menu scene (DAILY_SCREEN): the day's date and rules under the
// title, a panel of today (the score just played, the day's best, its attempts, the text to share
// with "Share", and "Play") and a panel of the streak and the past days' bests; side by side in
// landscape, one above the other in portrait.

class DailyBoardScreen;
class Transform;

class DailyScreen {
 public:
  // Past days listed, the newest.
  static constexpr int PAST_DAYS_SHOWN = 7;

  // Builds the (inactive) screen DAILY_SCREEN under menusParent.
  static DailyBoardScreen& Build(Transform& menusParent);
};
