#pragma once
// Scene 0, the first scene of the application: the menus. A screen for each MenuScreenId (the
// main menu, the options, the garage, the before-race prize screen with the reward summary, how
// to play, the world list and the world screen), checked when the scene is built; the
// information popup and the question over them; the coin balance; the application-wide state and
// the prize manager.

void BuildMenuScene();
