// The interfaces: may include nothing of the others.
#pragma once
