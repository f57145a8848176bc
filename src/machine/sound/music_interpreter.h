// The music service: music texts turned into tones and rests for a player.
// Settings (mode, tempo, default length, octave, articulation) carry over
// from one text to the next for the life of the object.
//
// Commands are queued as they are read, so a bad command late in a text
// still leaves the notes before it playing, as a runtime reading the text
// from left to right would. In foreground mode any non-blank text ends by
// waiting for the music to nearly end, notes of its own or not.
#pragma once

#include <string_view>

#include "machine/sound/tone_sink.h"
#include "services/music.h"

namespace spin {

// Part of each note that sounds; the rest of it is silent.
enum class Articulation { kNormal, kLegato, kStaccato };

class MusicInterpreter final : public Music {
 public:
  explicit MusicInterpreter(ToneSink& sink) : sink_(sink) {}

  void playMusic(std::string_view text) override;

 private:
  class Reader;
  void playNote(Reader& reader, char letter);
  void queueNote(int frequency, int units);
  void setMode(Reader& reader);

  ToneSink& sink_;
  bool background_ = false;
  int tempo_ = 120;
  int defaultLength_ = 4;
  int octave_ = 4;
  Articulation articulation_ = Articulation::kNormal;
};

// The frequency of note 1 (C) .. 12 (B) in octave 0..6, in Hz.
int noteFrequency(int note, int octave);

}  // namespace spin
