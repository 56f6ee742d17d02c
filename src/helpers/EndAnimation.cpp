/*
 * Deactivates the component's own scene object rather than destroying it, so it can be activated
 * again.
 */
#include "helpers/EndAnimation.h"

#include "platform/SceneObject.h"

void EndAnimation::OnEnd() { GetSceneObject().SetActive(false); }
