/*
 * Forwards display calls to the wrapped display after writing each one, with its arguments, as a
 * trace entry. An entry is a chain that starts with call(), adds arguments in parameter order and
 * closes with end(). None of these calls returns a result, so the entry is complete before the
 * inner display does anything, including throwing.
 */
#include "machine/trace/tracing_display.h"

namespace spin {

// Each line is written before the call, so a call that ends the program
// still shows up last.

void TracingDisplay::setMode(int mode, int activePage, int visiblePage) {
  trace_.call("set-mode").arg(mode).arg(activePage).arg(visiblePage).end();
  inner_.setMode(mode, activePage, visiblePage);
}

void TracingDisplay::setColour(int foreground) {
  // Both overloads write the same call name; only the number of arguments in the entry, one here
  // and two below, tells them apart.
  trace_.call("set-colour").arg(foreground).end();
  inner_.setColour(foreground);
}

void TracingDisplay::setColour(int foreground, int background) {
  trace_.call("set-colour").arg(foreground).arg(background).end();
  inner_.setColour(foreground, background);
}

void TracingDisplay::moveCursor(int row, int column) {
  trace_.call("move-cursor").arg(row).arg(column).end();
  inner_.moveCursor(row, column);
}

void TracingDisplay::printLine(std::string_view text) {
  trace_.call("print-line").arg(text).end();
  inner_.printLine(text);
}

void TracingDisplay::clearScreen() {
  trace_.call("clear-screen").end();
  inner_.clearScreen();
}

void TracingDisplay::defineWindow(Single x1, Single y1, Single x2, Single y2) {
  trace_.call("define-window").arg(x1).arg(y1).arg(x2).arg(y2).end();
  inner_.defineWindow(x1, y1, x2, y2);
}

void TracingDisplay::drawArc(Single centreX, Single centreY, Single startAngle, Single endAngle,
                             Single radius, Int16 colour) {
  // The braces in int{colour} permit only a conversion that cannot lose a value, so a wider colour
  // type would fail to compile here. The inner display still receives the original Int16.
  trace_.call("draw-arc")
      .arg(centreX)
      .arg(centreY)
      .arg(startAngle)
      .arg(endAngle)
      .arg(radius)
      .arg(int{colour})
      .end();
  inner_.drawArc(centreX, centreY, startAngle, endAngle, radius, colour);
}

void TracingDisplay::setPaletteEntry(int attribute, std::int32_t colour) {
  trace_.call("set-palette-entry").arg(attribute).arg(int{colour}).end();
  inner_.setPaletteEntry(attribute, colour);
}

void TracingDisplay::copyPage(int fromPage, int toPage) {
  trace_.call("copy-page").arg(fromPage).arg(toPage).end();
  inner_.copyPage(fromPage, toPage);
}

void TracingDisplay::runTurtle(std::string_view commands) {
  trace_.call("run-turtle").arg(commands).end();
  inner_.runTurtle(commands);
}

}  // namespace spin
