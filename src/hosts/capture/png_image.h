// Writes a picture as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spin {

// pixels: width * height values of 0x00RRGGBB, row-major. Returns false
// when the file cannot be written, with the library's reason in why when
// it gave one.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels, std::string* why = nullptr);

}  // namespace spin
