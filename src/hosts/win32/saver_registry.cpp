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

bool readFlag(HKEY key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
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
  RegCloseKey(key);
  return choices;
}

bool saveChoices(const std::string& programName, const SaverChoices& choices) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath(programName).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool ok = writeFlag(key, kSkipIntro, choices.skipIntro) &&
                  writeFlag(key, kNoColourSliding, choices.noColourSliding) &&
                  writeFlag(key, kMelody, choices.melody);
  RegCloseKey(key);
  return ok;
}

}  // namespace spin
