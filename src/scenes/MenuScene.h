#pragma once
// Scene 0, the first scene of the application: the menus. The main menu (screen 0), the options
// (1), the garage (2), the before-race prize screen (3) and the reward summary, how to play (4),
// the world list (5) and the world screen (6); the information popup and the question over them;
// the coin balance; the application-wide state and the prize manager.

void BuildMenuScene();
