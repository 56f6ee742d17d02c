#pragma once
// The moving pictures of the simulated rewarded video: three of the game's cars racing down its
// road between glowing obstacles, filmed by a camera that drives behind them, shown in the
// video's picture.

class Transform;

class VideoReel {
 public:
  // The layer the reel's road and cars are on; only the reel's camera draws it.
  static constexpr int REEL_LAYER = 9;
  // Builds the reel into the picture (the rewarded video overlay calls it); the reel goes when
  // the picture goes.
  static void Build(Transform& picture);
};
