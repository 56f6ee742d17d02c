#pragma once
// The driver's commands by concern; each group lists its named handlers.

#include <vector>

#include "app/Driver.h"

namespace app {

// state, frames, seconds, step
std::vector<Driver::Command> TimeCommands();
// key, tap, touch, click, select
std::vector<Driver::Command> InputCommands();
// find, texts, tree
std::vector<Driver::Command> LookingCommands();
// start, game, restart, quit
std::vector<Driver::Command> GameCommands();
// screen, resize, orientation, focus, background, screenshot
std::vector<Driver::Command> DeviceCommands();
// prefs, setpref, delpref, ads, services, analytics
std::vector<Driver::Command> StoreAndServicesCommands();

}  // namespace app
