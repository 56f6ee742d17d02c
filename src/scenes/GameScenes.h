#pragma once
// Registers the game's scenes (0: the menus, 1: the run) and templates with the engine.

#include "helpers/SceneIndex.h"

void RegisterGameScenes();
