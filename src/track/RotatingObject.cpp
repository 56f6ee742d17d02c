#include "track/RotatingObject.h"

#include "platform/Time.h"

void RotatingObject::Update() { GetTransform().Rotate(direction * rotationSpeed * Time::DeltaTime(), space); }
