// The hand where no program can refuse a pick by holding the pointer or the keyboard: on
// Windows a pick's hooks come before every other program's, and Wayland has no grabs at all.
#include "tests/setup/Hand.h"

namespace velmor::setup {

bool Hand::CanHoldPointer() {
  return false;
}

bool Hand::GrabPointer() {
  return false;
}

bool Hand::GrabKeyboard() {
  return false;
}

void Hand::ReleaseGrabs() {}

}  // namespace velmor::setup
