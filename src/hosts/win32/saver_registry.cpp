/*
 * Loads and saves the choices as values of one registry key per program: flags as REG_DWORD 0 or
 * 1, the scale as REG_SZ. Reading is forgiving, since a missing value or one of another type
 * counts as off or empty, while writing reports failure. A key opened here is closed before the
 * function returns.
 */
#include "hosts/win32/saver_registry.h"

#include <windows.h>

namespace spin {
namespace {

std::wstring keyPath(const std::string& programName) {
  return L"Software\\spinrings\\" + std::wstring(programName.begin(), programName.end());
}

constexpr const wchar_t* kSkipIntro = L"SkipIntro";
constexpr const wchar_t* kNoColourSliding = L"NoColourSliding";
constexpr const wchar_t* kMelody = L"Melody";
constexpr const wchar_t* kScale = L"Scale";

// A short text value (a scale mode's name), empty when missing.
std::string readWord(HKEY key, const wchar_t* name) {
  wchar_t text[16] = {};
  // One character less than the buffer is offered, because registry text may come without its
  // terminator; the zeroed last element then ends the loop below. That leaves room for 15
  // characters, and longer text makes the query fail and reads as empty.
  DWORD size = sizeof(text) - sizeof(wchar_t);
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  std::string word;
  for (const wchar_t* c = text; *c != 0; ++c) {
    if (*c > 0x7f) return {};
    word.push_back(static_cast<char>(*c));
  }
  return word;
}

bool writeWord(HKEY key, const wchar_t* name, const std::string& word) {
  const std::wstring text(word.begin(), word.end());
  // The size is in bytes and includes the terminator: sharp takes (5 + 1) * 2 = 12.
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool readFlag(HKEY key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  // A value wider than a DWORD fails the query, so it reads as off.
  return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
             ERROR_SUCCESS &&
         type == REG_DWORD && value != 0;
}

bool writeFlag(HKEY key, const wchar_t* name, bool on) {
  const DWORD value = on ? 1 : 0;
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value)) == ERROR_SUCCESS;
}

}  // namespace

SaverChoices loadChoices(const std::string& programName) {
  SaverChoices choices;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath(programName).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return choices;
  }
  choices.skipIntro = readFlag(key, kSkipIntro);
  choices.noColourSliding = readFlag(key, kNoColourSliding);
  choices.melody = readFlag(key, kMelody);
  choices.scale = readWord(key, kScale);
  RegCloseKey(key);
  return choices;
}

bool saveChoices(const std::string& programName, const SaverChoices& choices) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath(programName).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The first failed write stops the rest, and values already written stay changed.
  const bool ok = writeFlag(key, kSkipIntro, choices.skipIntro) &&
                  writeFlag(key, kNoColourSliding, choices.noColourSliding) &&
                  writeFlag(key, kMelody, choices.melody) && writeWord(key, kScale, choices.scale);
  RegCloseKey(key);
  return ok;
}

}  // namespace spin
