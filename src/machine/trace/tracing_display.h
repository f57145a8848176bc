// The display service with every call written to the trace.
#pragma once

#include "machine/trace/trace_format.h"
#include "services/display.h"

namespace spin {

// Neither reads nor changes display state: arguments reach the wrapped display exactly as they
// came in, so tracing leaves the picture alone.
class TracingDisplay final : public Display {
 public:
  TracingDisplay(Display& inner, TraceWriter& trace) : inner_(inner), trace_(trace) {}

  void setMode(int mode, int activePage, int visiblePage) override;
  void setColour(int foreground) override;
  void setColour(int foreground, int background) override;
  void moveCursor(int row, int column) override;
  void printLine(std::string_view text) override;
  void clearScreen() override;
  void defineWindow(Single x1, Single y1, Single x2, Single y2) override;
  void drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle, Single radius,
               Int16 colour) override;
  void setPaletteEntry(int attribute, std::int32_t colour) override;
  void copyPage(int fromPage, int toPage) override;
  void runTurtle(std::string_view commands) override;

 private:
  // Both references are borrowed. The wrapped display and the writer must outlive this object, and
  // the writer may be shared with other wrappers, which puts their entries in one sequence.
  Display& inner_;
  TraceWriter& trace_;
};

}  // namespace spin
