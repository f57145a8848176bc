// Where a 4:3 picture goes on a screen of another shape.
#pragma once

namespace spin {

struct Letterbox {
  int x = 0, y = 0;  // top-left
  int width = 0, height = 0;
  bool operator==(const Letterbox&) const = default;
};

// The largest 4:3 area centred on a width x height screen; the height
// follows from the width, so both keep 4:3 as closely as whole pixels do.
inline Letterbox letterbox(int width, int height) {
  width = width < 0 ? 0 : width;
  height = height < 0 ? 0 : height;
  Letterbox box;
  box.width = width < height * 4 / 3 ? width : height * 4 / 3;
  box.height = height < box.width * 3 / 4 ? height : box.width * 3 / 4;
  box.x = (width - box.width) / 2;
  box.y = (height - box.height) / 2;
  return box;
}

}  // namespace spin
