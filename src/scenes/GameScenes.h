#pragma once
// Registers the game's scenes (0: the menus, 1: the run) and templates with the engine.

constexpr int MENU_SCENE_INDEX = 0;
constexpr int RUN_SCENE_INDEX = 1;

void RegisterGameScenes();
