// A saver file that reaches into the machine: a breach.
#pragma once

#include "machine/timer.h"
