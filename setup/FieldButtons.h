#pragma once

#include <array>

namespace velmor::setup {

// One of the 48 buttons that choose a table field, with its place in the window.
struct FieldButtonSpec {
  int field;
  const char* name;
  const char* caption;
  int left;
  int top;
  int width;
  int height;
  bool red;  // caption drawn in red type, as the number is red on the table
};

// In creation order, which is also the tab order. The button numbers do not follow the field
// numbers: they follow the order in which the buttons were first laid out.
inline constexpr std::array<FieldButtonSpec, 48> kFieldButtons{{
    {0, "Button1", "0", 64, 8, 41, 25, false},
    {3, "Button2", "3", 112, 40, 41, 25, true},
    {2, "Button3", "2", 64, 40, 41, 25, true},
    {1, "Button4", "1", 16, 40, 41, 25, true},
    {6, "Button5", "6", 112, 72, 41, 25, false},
    {5, "Button6", "5", 64, 72, 41, 25, true},
    {4, "Button7", "4", 16, 72, 41, 25, false},
    {9, "Button8", "9", 112, 104, 41, 25, true},
    {8, "Button9", "8", 64, 104, 41, 25, false},
    {7, "Button10", "7", 16, 104, 41, 25, true},
    {12, "Button11", "12", 112, 136, 41, 25, true},
    {11, "Button12", "11", 64, 136, 41, 25, false},
    {10, "Button13", "10", 16, 136, 41, 25, false},
    {15, "Button14", "15", 112, 176, 41, 25, false},
    {14, "Button15", "14", 64, 176, 41, 25, true},
    {13, "Button16", "13", 16, 176, 41, 25, false},
    {18, "Button17", "18", 112, 208, 41, 25, true},
    {17, "Button18", "17", 64, 208, 41, 25, false},
    {16, "Button19", "16", 16, 208, 41, 25, true},
    {21, "Button20", "21", 112, 240, 41, 25, true},
    {20, "Button21", "20", 64, 240, 41, 25, false},
    {19, "Button22", "19", 16, 240, 41, 25, true},
    {24, "Button23", "24", 112, 272, 41, 25, false},
    {23, "Button24", "23", 64, 272, 41, 25, true},
    {22, "Button25", "22", 16, 272, 41, 25, false},
    {27, "Button26", "27", 112, 312, 41, 25, true},
    {26, "Button27", "26", 64, 312, 41, 25, false},
    {25, "Button28", "25", 16, 312, 41, 25, true},
    {30, "Button29", "30", 112, 344, 41, 25, true},
    {29, "Button30", "29", 64, 344, 41, 25, false},
    {28, "Button31", "28", 16, 344, 41, 25, false},
    {33, "Button32", "33", 112, 376, 41, 25, false},
    {32, "Button33", "32", 64, 376, 41, 25, true},
    {31, "Button34", "31", 16, 376, 41, 25, false},
    {36, "Button35", "36", 112, 408, 41, 25, true},
    {35, "Button36", "35", 64, 408, 41, 25, false},
    {34, "Button37", "34", 16, 408, 41, 25, true},
    {40, "Button45", "D1 (40)", 160, 88, 75, 25, false},
    {41, "Button46", "D2 (41)", 160, 224, 75, 25, false},
    {42, "Button47", "D3 (42)", 160, 360, 75, 25, false},
    {37, "Button48", "R1 (37)", 112, 456, 41, 25, false},
    {38, "Button49", "R2 (38)", 64, 456, 41, 25, false},
    {39, "Button50", "R3 (39)", 16, 456, 41, 25, false},
    {43, "Button51", "&Drehen (43)", 160, 536, 75, 25, false},
    {44, "Button52", "L&eeren (44)", 160, 568, 75, 25, false},
    {45, "Button55", "Se&tzen 1 (45)", 160, 608, 75, 25, false},
    {46, "Button60", "&Banner (46)", 160, 680, 75, 25, false},
    {47, "Button43", "Set&zen 0,5 (47)", 160, 640, 75, 25, false},
}};

}  // namespace velmor::setup
