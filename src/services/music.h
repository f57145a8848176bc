// The music service: music texts played as square-wave tones from a queue.
#pragma once

#include <string_view>

namespace spin {

class Music {
 public:
  virtual ~Music() = default;
  // Queues the text's notes; waits while the queue is full, and in
  // foreground mode until the music has nearly ended. "" does nothing.
  virtual void playMusic(std::string_view text) = 0;
};

}  // namespace spin
