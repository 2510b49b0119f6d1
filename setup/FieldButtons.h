#pragma once

#include <QtGlobal>
#include <array>

#include "shared/FieldTable.h"

namespace velmor::setup {

// One of the 48 buttons that choose a table field, with its place in the window. Its object
// name is "Field" and the field number. Captions of words are in the setup window's
// translation; the others are shown as they are.
struct FieldButtonSpec {
  int field;
  const char* caption;
  int left;
  int top;
  int width;
  int height;
  bool red;  // caption drawn in red type, as the number is red on the table
};

// In creation order, which is also the tab order: the order in which the buttons were first laid
// out, not that of the fields.
inline constexpr std::array<FieldButtonSpec, kFieldCount> kFieldButtons{{
    {0, "0", 64, 8, 41, 25, false},
    {3, "3", 112, 40, 41, 25, true},
    {2, "2", 64, 40, 41, 25, true},
    {1, "1", 16, 40, 41, 25, true},
    {6, "6", 112, 72, 41, 25, false},
    {5, "5", 64, 72, 41, 25, true},
    {4, "4", 16, 72, 41, 25, false},
    {9, "9", 112, 104, 41, 25, true},
    {8, "8", 64, 104, 41, 25, false},
    {7, "7", 16, 104, 41, 25, true},
    {12, "12", 112, 136, 41, 25, true},
    {11, "11", 64, 136, 41, 25, false},
    {10, "10", 16, 136, 41, 25, false},
    {15, "15", 112, 176, 41, 25, false},
    {14, "14", 64, 176, 41, 25, true},
    {13, "13", 16, 176, 41, 25, false},
    {18, "18", 112, 208, 41, 25, true},
    {17, "17", 64, 208, 41, 25, false},
    {16, "16", 16, 208, 41, 25, true},
    {21, "21", 112, 240, 41, 25, true},
    {20, "20", 64, 240, 41, 25, false},
    {19, "19", 16, 240, 41, 25, true},
    {24, "24", 112, 272, 41, 25, false},
    {23, "23", 64, 272, 41, 25, true},
    {22, "22", 16, 272, 41, 25, false},
    {27, "27", 112, 312, 41, 25, true},
    {26, "26", 64, 312, 41, 25, false},
    {25, "25", 16, 312, 41, 25, true},
    {30, "30", 112, 344, 41, 25, true},
    {29, "29", 64, 344, 41, 25, false},
    {28, "28", 16, 344, 41, 25, false},
    {33, "33", 112, 376, 41, 25, false},
    {32, "32", 64, 376, 41, 25, true},
    {31, "31", 16, 376, 41, 25, false},
    {36, "36", 112, 408, 41, 25, true},
    {35, "35", 64, 408, 41, 25, false},
    {34, "34", 16, 408, 41, 25, true},
    {kFirstDozenField, "D1 (40)", 160, 88, 75, 25, false},
    {kFirstDozenField + 1, "D2 (41)", 160, 224, 75, 25, false},
    {kFirstDozenField + 2, "D3 (42)", 160, 360, 75, 25, false},
    {kColumnThreeField, "R1 (37)", 112, 456, 41, 25, false},
    {kColumnTwoField, "R2 (38)", 64, 456, 41, 25, false},
    {kColumnOneField, "R3 (39)", 16, 456, 41, 25, false},
    {kSpinField, QT_TRANSLATE_NOOP("velmor::setup::SetupWindow", "&Drehen (43)"), 160, 536, 75, 25,
     false},
    {kClearField, QT_TRANSLATE_NOOP("velmor::setup::SetupWindow", "L&eeren (44)"), 160, 568, 75, 25,
     false},
    {kChipOneField, QT_TRANSLATE_NOOP("velmor::setup::SetupWindow", "Se&tzen 1 (45)"), 160, 608, 75,
     25, false},
    {kBannerField, "&Banner (46)", 160, 680, 75, 25, false},
    {kChipHalfField, QT_TRANSLATE_NOOP("velmor::setup::SetupWindow", "Set&zen 0,5 (47)"), 160, 640,
     75, 25, false},
}};

}  // namespace velmor::setup
