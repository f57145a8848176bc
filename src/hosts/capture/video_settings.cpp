/*
 * Reads the recording's settings as text, checks them, and fills a VideoSettings. The format comes
 * from the path's ending and decides both the default frame rate and which rates are accepted, so
 * the path is looked at first. The values are gathered in locals and stored together at the end,
 * so a refused value leaves the caller's settings as they were.
 */
#include "hosts/capture/video_settings.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/host_messages.h"

namespace spin {
namespace {

using namespace setting_text;

struct FormatName {
  std::string_view extension;
  VideoFormat format;
};

// The error message for an unknown ending lists the endings from this table too, so a new format
// needs just one entry here to be both recognised and named.
constexpr std::array kFormats{
    FormatName{".gif", VideoFormat::kGif}, FormatName{".apng", VideoFormat::kApng},
    FormatName{".mp4", VideoFormat::kMp4}, FormatName{".webm", VideoFormat::kWebm},
    FormatName{".mkv", VideoFormat::kMkv},
};

std::optional<VideoFormat> formatOf(std::string_view path) {
  for (const FormatName& entry : kFormats) {
    if (endsWith(path, entry.extension)) return entry.format;
  }
  return std::nullopt;
}

std::string extensionList() {
  return namesInWords(kFormats, [](const auto& entry) { return entry.extension; });
}

// The whole text must be the number: "30fps" stops before its end and is refused, and so are an
// empty text, a leading space or plus sign, and a number too large for int.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || result.ec != std::errc() ||
      result.ptr != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool videoSettingsFrom(const SettingLookup& lookup, VideoSettings& settings, std::string& error) {
  // The companions are checked even without a recording, so a slip in
  // them is found before the run that records.
  const auto path = valueOf(lookup, "SPIN_VIDEO");
  std::optional<VideoFormat> format;
  if (path) {
#ifdef _WIN32
    // The Windows build has no video encoder: it is refused before the show.
    return fail(error, "SPIN_VIDEO",
                "not supported in this build (the Windows build records no video)");
#endif
    format = formatOf(*path);
    if (!format) {
      return fail(
          error, "SPIN_VIDEO",
          "unknown kind of video " + quoted(*path) + "; use a file ending in " + extensionList());
    }
  }
  // False without a path, since an empty optional equals no format; a rate is then checked against
  // the general range alone.
  const bool gif = format == VideoFormat::kGif;
  int fps = gif ? kDefaultGifFps : kDefaultVideoFps;
  if (const auto text = valueOf(lookup, "SPIN_VIDEO_FPS")) {
    const auto value = wholeNumber(*text, 1, kMaxVideoFps);
    if (!value) {
      return fail(error, "SPIN_VIDEO_FPS",
                  "expected a whole number of frames per second from 1 to " +
                      std::to_string(kMaxVideoFps) + ", got " + quoted(*text));
    }
    // 25 frames per second last 4 hundredths each and pass; 30 leaves a remainder of 10 and is
    // refused, as is a rate above 100, where the remainder is 100 itself.
    if (gif && 100 % *value != 0) {
      return fail(error, "SPIN_VIDEO_FPS",
                  "a GIF frame lasts whole hundredths of a second: use 1, 2, 4, 5, 10, 20, 25, "
                  "50 or 100 frames per second, got " +
                      quoted(*text));
    }
    fps = *value;
  }
  int scale = 1;
  if (const auto text = valueOf(lookup, "SPIN_VIDEO_SCALE")) {
    const auto value = wholeNumber(*text, 1, kMaxVideoScale);
    if (!value) {
      return fail(error, "SPIN_VIDEO_SCALE",
                  "expected a whole number from 1 to " + std::to_string(kMaxVideoScale) + ", got " +
                      quoted(*text));
    }
    scale = *value;
  }
  double start = 0;
  if (const auto text = valueOf(lookup, "SPIN_VIDEO_START")) {
    const auto value = parseSeconds(*text);
    if (!value) return fail(error, "SPIN_VIDEO_START", "expected seconds, got " + quoted(*text));
    start = *value;
  }
  // Without a path the checks above were all that was wanted, and settings keeps what the caller
  // put in it.
  if (!path) return true;
  settings.path = std::string(*path);
  settings.startSeconds = start;
  // Set whenever there is a path, because an unknown ending has returned above.
  settings.format = *format;
  settings.framesPerSecond = fps;
  settings.scale = scale;
  return true;
}

}  // namespace spin
