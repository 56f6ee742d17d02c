#pragma once
// Scene 0 for now: the start screen, with the application-wide state and a control that starts
// the main endless game.

void BuildStartScene();
