#pragma once
// Static state that outlives scenes (content tables, managers' instances, flags, the engine's
// singletons) returns to its state at application start for each test and for the driver's
// restart. Each owner registers its reset where the state is defined, with one object at
// namespace scope of the source file that defines the state:
//
//   const StaticState::Reset COINS_RESET(StaticState::GAME, [] { coins = 0; });
//
// so that no list elsewhere has to remember it. Resets run in no promised order and must not
// depend on one another; each only puts its own state back.

class StaticState {
 public:
  enum Scope {
    // The engine's singletons: reset when the engine starts, once the config file is read and
    // before the options are applied.
    ENGINE,
    // The game's static state: reset by the game on each fresh start (tests, driver restart).
    GAME,
  };

  class Reset {
   public:
    Reset(Scope scope, void (*reset)());
  };

  // Runs every reset registered for the scope.
  static void ResetAll(Scope scope);
};
