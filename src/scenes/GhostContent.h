#pragma once
// The ghost of the run scene: its holder with the GhostCar and its marker, on a canvas of its own
// under the run screen's, so that the pause and revive screens cover it.

class GhostCar;
class ObjectSpawner;

GhostCar& BuildGhost(ObjectSpawner& spawner);
