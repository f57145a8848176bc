// Music texts: played or refused as an illegal function call, every tone
// within the speaker's range and of positive length.
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "machine/sound/music_interpreter.h"
#include "services/errors.h"

namespace {

struct CheckingSink final : spin::ToneSink {
  void enqueue(const spin::Tone& tone) override {
    if (tone.frequency < 0 || tone.frequency > 20000 || tone.ticks <= 0) std::abort();
  }
  void waitUntilNearlyDone() override {}
  void silence() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  spin::fuzz::Input input(data, size);
  CheckingSink sink;
  spin::MusicInterpreter music(sink);
  // Several texts in a row: settings carry over from one to the next.
  while (!input.empty()) {
    try {
      music.playMusic(input.text());
    } catch (const spin::IllegalFunctionCall&) {
    }
  }
  return 0;
}
