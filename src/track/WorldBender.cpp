#include "track/WorldBender.h"

// WorldBender has no behaviour of its own: its frame tick and its deactivation do nothing.
