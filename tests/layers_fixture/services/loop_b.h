#pragma once

#include "services/loop_a.h"
