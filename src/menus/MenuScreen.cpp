/*
 * Hands both candidates to the event system, or does nothing without one.
 */
#include "menus/MenuScreen.h"

#include "platform/EventSystem.h"

void MenuScreen::OnEnable() {
  if (EventSystem* events = EventSystem::GetCurrent()) events->SetHome(firstSelectedUnder.Get(), firstSelected.Get());
}
