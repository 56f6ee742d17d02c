#pragma once
// Access to one hiscore and its last score: the main endless game's, or a world's.

class IHiscoreManager {
 public:
  virtual ~IHiscoreManager() = default;
  virtual void StoreHiscore(int newScore) = 0;
  virtual int GetHiscore() const = 0;
  // The score of the last endless run of this kind in this application run; -1 when none.
  virtual int GetLastScore() const = 0;
};
