// Every program of the build, in the order of the build's program list.
#pragma once

#include <span>
#include <string_view>

#include "programs/program_entry.h"

namespace spin {

std::span<const ProgramEntry* const> programList();

// The entry named name, or nullptr.
const ProgramEntry* programNamed(std::string_view name);

// The names alone, in the same order.
std::span<const std::string_view> programNameList();

}  // namespace spin
