// A host folder without its own line in the table.
#pragma once

#include "services/clock.h"
