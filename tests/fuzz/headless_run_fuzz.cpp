// Whole headless runs of the build's programs with fuzzed key scripts,
// clocks and command lines: each run ends, with status 0 or 1.
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_input.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/headless_settings.h"
#include "programs/program_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  const auto programs = spin::programList();
  const spin::ProgramMain program = programs[input.byte() % programs.size()]->main;
  std::map<std::string, std::string> variables{{"SPIN_CLOCK", std::string(input.text())},
                                               {"SPIN_KEYS", std::string(input.text())},
                                               {"SPIN_UNTIL", std::string(input.text())}};
  spin::HeadlessSettings settings;
  std::string error;
  const bool ok = spin::headlessSettingsFrom(
      [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
      },
      settings, error);
  if (!ok) return 0;
  // Short runs: virtual time reaches the end after at most kReadings clock
  // readings, and every frame reads the clock, so the costliest frames
  // (spinkeys on its largest grid, about 35 us each here, ten times that
  // under the sanitizers) stay well inside the fuzzing script's 5 s limit.
  constexpr double kReadings = 2000;
  settings.until = std::min({settings.until, 3.0, settings.clockStep * kReadings});
  settings.printFinalText = false;
  while (!input.empty()) settings.arguments.emplace_back(input.text());
  spin::HeadlessHost host(settings);
  const int status = spin::runOnHost(host, program);
  if (status != 0 && status != 1) std::abort();
  return 0;
}
