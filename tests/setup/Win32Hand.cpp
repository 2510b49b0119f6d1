#include <windows.h>

#include "platform/win32/VirtualDesk.h"
#include "tests/setup/Hand.h"

namespace velmor::setup {
namespace {

void Button(int x, int y, DWORD down, DWORD up) {
  const platform::win32::VirtualDesk desk{
      ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
      ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  INPUT inputs[3]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = platform::win32::NormaliseToDesk(x, desk.left, desk.width);
    input.mi.dy = platform::win32::NormaliseToDesk(y, desk.top, desk.height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  }
  inputs[1].mi.dwFlags |= down;
  inputs[2].mi.dwFlags |= up;
  ::SendInput(3, inputs, sizeof(INPUT));
}

}  // namespace

Hand::Hand() = default;
Hand::~Hand() = default;

void Hand::Click(int x, int y) {
  Button(x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void Hand::RightClick(int x, int y) {
  Button(x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

void Hand::PressEscape() {
  INPUT inputs[2]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_ESCAPE;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace velmor::setup
