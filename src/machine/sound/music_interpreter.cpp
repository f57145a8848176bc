#include "machine/sound/music_interpreter.h"

#include <array>
#include <optional>

#include "machine/text/command_reader.h"
#include "services/errors.h"

namespace spin {

namespace {

// Octave 6, C to B.
constexpr std::array<int, 12> kTopOctave = {4186, 4435, 4699, 4978, 5274, 5588,
                                            5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kTopOctaveNumber = 6;
constexpr int kUnitsPerWhole = 96000;  // a note lasts this div (tempo * length)
// Enough dots would overflow the tick count; past about two hours a note
// counts as out of range.
constexpr int kLongestNote = 10'000'000;

// Semitone of a natural note letter, C = 1.
int semitoneOf(char letter) {
  constexpr std::array<int, 7> kFromA = {10, 12, 1, 3, 5, 6, 8};  // A B C D E F G
  return kFromA[static_cast<std::size_t>(letter - 'A')];
}

std::int32_t ticksOf(int units) {
  return static_cast<std::int32_t>(units + units / 2);
}

}  // namespace

int noteFrequency(int note, int octave) {
  const int top = kTopOctave[static_cast<std::size_t>(note - 1)];
  const int shift = kTopOctaveNumber - octave;
  if (shift == 0) return top;
  return (top + (1 << (shift - 1))) >> shift;  // nearest, halves up
}

// The music's numbers come without a sign, each command in its own range.
class MusicInterpreter::Reader : public CommandReader {
 public:
  using CommandReader::CommandReader;

  int numberIn(int low, int high) {
    const std::optional<int> value = number();
    if (!value || *value < low || *value > high) throw IllegalFunctionCall();
    return *value;
  }
};

void MusicInterpreter::playMusic(std::string_view text) {
  Reader reader(text);
  if (reader.atEnd()) return;
  while (!reader.atEnd()) {
    const char command = reader.next();
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        playNote(reader, command);
        break;
      case 'O':
        octave_ = reader.numberIn(0, 6);
        break;
      case 'T':
        tempo_ = reader.numberIn(32, 255);
        break;
      case 'L':
        defaultLength_ = reader.numberIn(1, 64);
        break;
      case 'M':
        setMode(reader);
        break;
      default:
        throw IllegalFunctionCall();
    }
  }
  if (!background_) sink_.waitUntilNearlyDone();
}

void MusicInterpreter::setMode(Reader& reader) {
  switch (reader.next()) {
    case 'B':
      background_ = true;
      break;
    case 'F':
      background_ = false;
      break;
    case 'N':
      articulation_ = Articulation::kNormal;
      break;
    case 'L':
      articulation_ = Articulation::kLegato;
      break;
    case 'S':
      articulation_ = Articulation::kStaccato;
      break;
    default:
      throw IllegalFunctionCall();
  }
}

void MusicInterpreter::playNote(Reader& reader, char letter) {
  int semitone = semitoneOf(letter);
  const char accidental = reader.peek();
  if (accidental == '#' || accidental == '+') {
    if (letter == 'B' || letter == 'E') throw IllegalFunctionCall();
    reader.next();
    ++semitone;
  } else if (accidental == '-') {
    if (letter == 'F' || letter == 'C') throw IllegalFunctionCall();
    reader.next();
    --semitone;
  }
  const int length = reader.nextIsDigit() ? reader.numberIn(1, 64) : defaultLength_;
  int units = kUnitsPerWhole / (tempo_ * length);
  // Each dot lengthens the note by half of what it is so far.
  while (reader.peek() == '.') {
    reader.next();
    units += units / 2;
    if (units > kLongestNote) throw IllegalFunctionCall();
  }
  queueNote(noteFrequency(semitone, octave_), units);
}

void MusicInterpreter::queueNote(int frequency, int units) {
  int tone = units;
  int rest = 0;
  switch (articulation_) {
    case Articulation::kNormal:
      tone = units * 7 / 8;
      rest = units / 8;
      break;
    case Articulation::kLegato:
      break;
    case Articulation::kStaccato:
      // Like normal, the silent part is the note's share by itself, so tone
      // and rest may fall a unit short of the whole note.
      tone = units * 3 / 4;
      rest = units / 4;
      break;
  }
  if (tone < 1) tone = 1;
  sink_.enqueue({frequency, ticksOf(tone)});
  if (rest != 0) sink_.enqueue({0, ticksOf(rest)});
}

}  // namespace spin
