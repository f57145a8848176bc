// Two files that include each other: a loop.
#pragma once

#include "services/loop_b.h"
