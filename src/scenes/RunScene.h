#pragma once
// The run scene (scene 1): the track with its road and object parents, the run rules, the
// player's lane, the main camera, the light, the event system and the world themes.

void BuildRunScene();
