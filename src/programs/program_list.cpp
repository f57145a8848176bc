#include "programs/program_list.h"

#include <array>
#include <functional>

namespace spin {

// SPIN_PROGRAM_ENTRIES: the build's list of programs, as their entries
// (spinsongEntry,spinpaceEntry,...), each defined in the program's file.
extern const ProgramEntry SPIN_PROGRAM_ENTRIES;

namespace {

constexpr std::reference_wrapper<const ProgramEntry> kPrograms[] = {SPIN_PROGRAM_ENTRIES};
constexpr std::size_t kCount = std::size(kPrograms);

constexpr std::array<const ProgramEntry*, kCount> entryPointers() {
  std::array<const ProgramEntry*, kCount> pointers{};
  for (std::size_t i = 0; i < kCount; ++i) pointers[i] = &kPrograms[i].get();
  return pointers;
}
constexpr std::array<const ProgramEntry*, kCount> kPointers = entryPointers();

}  // namespace

std::span<const ProgramEntry* const> programList() {
  return kPointers;
}

const ProgramEntry* programNamed(std::string_view name) {
  for (const ProgramEntry* entry : kPointers) {
    if (entry->name == name) return entry;
  }
  return nullptr;
}

std::span<const std::string_view> programNameList() {
  // The names are in the entries, which other files define: read once.
  static const std::array<std::string_view, kCount> names = [] {
    std::array<std::string_view, kCount> list{};
    for (std::size_t i = 0; i < kCount; ++i) list[i] = kPointers[i]->name;
    return list;
  }();
  return names;
}

}  // namespace spin
