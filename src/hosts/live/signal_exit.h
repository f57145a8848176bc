// The exit signals are every host's: they live in hosts/host.
#pragma once

#include "hosts/host/signal_exit.h"
