#pragma once
// The reward summary after a track race: a popup whose object also carries the after-track
// PrizeScreen that fills it. The reward giver opens it; its buttons close it.

#include "menus/PopupMenu.h"

class RewardSummaryPopup final : public ComponentOf<RewardSummaryPopup, PopupMenu> {};
