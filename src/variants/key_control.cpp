/*
 * Gives each hook a neutral answer: the three questions return false, and the four steps return
 * without touching the run they are handed.
 */
#include "variants/key_control.h"

namespace spin {

bool KeyControl::opensDivisionGate(const SaverRun&) const { return false; }
void KeyControl::afterDivisions(SaverRun&) {}
bool KeyControl::flipsDirection(const SaverRun&) const { return false; }
void KeyControl::afterDirection(SaverRun&) {}
bool KeyControl::opensColourGates(const SaverRun&) const { return false; }
void KeyControl::afterColour(SaverRun&) {}
void KeyControl::beforeAngleStep(SaverRun&) {}

}  // namespace spin
