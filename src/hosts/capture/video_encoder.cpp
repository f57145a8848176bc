/*
 * Finds the encoder module at run time, opens an encoder from it, and carries one recording from
 * its output file to the finished target. openVideoEncoder asks loadEncoder for the module's entry
 * function, which walks the paths of moduleCandidates and leaves a reason when it fails. VideoFile
 * opens the output first, since the encoder needs its write path. At the end it closes the encoder
 * before committing or abandoning the output.
 */
#include "hosts/capture/video_encoder.h"

#include "hosts/capture/capture_settings.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <filesystem>
#include <system_error>
#include <vector>

namespace spin {
namespace {

#ifndef _WIN32
constexpr const char* kModuleName = "libspin_video.so";
constexpr const char* kEntryName = "spinOpenVideoEncoder";

using OpenEncoder = VideoEncoder* (*)(const VideoSettings& settings, const std::string& writePath,
                                      std::string& error);

// Beside the program (the build folder), else in the library folder of the
// prefix the program is installed under, found from the program's own path
// so that any prefix works.
std::vector<std::filesystem::path> moduleCandidates() {
  std::vector<std::filesystem::path> candidates;
  std::error_code failed;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
  // When the link cannot be read the list stays empty, and loadEncoder reports the module as not
  // found.
  if (!failed) {
    candidates.push_back(program.parent_path() / kModuleName);
#ifdef SPIN_VIDEO_MODULE_FROM_PROGRAM
    candidates.push_back(program.parent_path() / SPIN_VIDEO_MODULE_FROM_PROGRAM / kModuleName);
#endif
  }
  return candidates;
}

OpenEncoder loadEncoder(std::string& problem) {
  for (const auto& candidate : moduleCandidates()) {
    std::error_code failed;
    // With the error code a folder that cannot be examined counts as lacking the module instead of
    // throwing.
    if (!std::filesystem::exists(candidate, failed)) continue;
    // Loaded once for the rest of the run: the encoder's code must stay.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A module that is there but does not load ends the search, so the loader's own reason is
    // reported and not a later "neither beside the program".
    if (module == nullptr) {
      problem = dlerror();
      return nullptr;
    }
    if (void* entry = dlsym(module, kEntryName)) return reinterpret_cast<OpenEncoder>(entry);
    problem = candidate.string() + " has no encoder";
    return nullptr;
  }
  problem = std::string(kModuleName) + " is neither beside the program nor in its library folder";
  return nullptr;
}
#endif

}  // namespace

std::unique_ptr<VideoEncoder> openVideoEncoder(const VideoSettings& settings,
                                               const std::string& writePath, std::string& error) {
  std::string problem = "this build records no video";
#ifdef _WIN32
  (void)writePath;
#else
  // From here on the entry function reports through error; problem is used just when no entry was
  // found. The raw pointer it returns is owned by the unique_ptr, and a null one stays null.
  if (const OpenEncoder open = loadEncoder(problem)) {
    return std::unique_ptr<VideoEncoder>(open(settings, writePath, error));
  }
#endif
  error = "SPIN_VIDEO: cannot record " + setting_text::quoted(settings.path) + ": " + problem;
  return nullptr;
}

bool VideoFile::open(const VideoSettings& settings, VideoEncoderOpener openEncoder,
                     std::string& error) {
  target_ = settings.path;
  output_.emplace(settings.path);
  if (!output_->isOpen()) {
    error = "SPIN_VIDEO: cannot write " + setting_text::quoted(target_) + ": " + output_->error();
    return false;
  }
  encoder_ = openEncoder(settings, output_->writePath(), error);
  return encoder_ != nullptr;
}

// Needs an open that returned true, because encoder_ is used unchecked.
bool VideoFile::finish(std::string& error) {
  const bool encoded = encoder_->finish(error);
  encoder_.reset();  // the file is closed before it is moved
  if (encoded && output_->commit()) return true;
  // A failed encoder has already filled error, so the text is written here just for a failed
  // commit.
  if (encoded) {
    error = "SPIN_VIDEO: cannot write " + setting_text::quoted(target_) + ": " + output_->error();
  }
  output_->abandon();
  return false;
}

}  // namespace spin
