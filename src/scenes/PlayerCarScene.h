#pragma once
// The player's car in the run scene: the controller with its rig (where the car model goes),
// the effects holder, the highlight marker of track races, the lane-change sound, and the two
// direction arrows in front of the camera.

class CarController;
class ObjectSpawner;
class SceneObject;

CarController& BuildPlayerCar(ObjectSpawner& spawner, SceneObject& camera);
