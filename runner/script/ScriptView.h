#pragma once

#include <cstdint>
#include <string>

#include "runner/script/Tables.h"
#include "runner/script/Value.h"

namespace velmor::script {

enum class EditorColour { kWindow, kLight3D };

inline constexpr int kNoLine = -1;

// What the interpreter shows and asks of the runner's window: the script's lines, the output
// grid, the buttons, the line caption, the error box and the two timers. The play session
// implements it (the display gets the rest, the pacer the timers); the simulation's headless
// view and the tests' recording fakes do too. Texts are the editor's bytes (UTF-8); the interpreter
// compares and folds only the letters a-z.
class ScriptView {
 public:
  virtual ~ScriptView() = default;

  // The script editor.
  virtual int LineCount() = 0;  // a final empty line after a line end does not count
  virtual std::string LineText(int index) = 0;  // empty text at or past the end, and below 0
  virtual void SetEditorEnabled(bool enabled) = 0;
  virtual void SetEditorColour(EditorColour colour) = 0;

  // The Run and Stop buttons.
  virtual void SetRunEnabled(bool enabled) = 0;
  virtual void SetStopEnabled(bool enabled) = 0;

  // The output grid (column 0 name, column 1 value; row 0 is the header).
  virtual int GridRowCount() = 0;
  virtual void SetGridRowCount(int rows) = 0;
  virtual void SetGridCell(int column, int row, const std::string& text) = 0;

  // The step counter's caption.
  virtual void SetLineCaption(const std::string& caption) = 0;
  // Every step shows its counter as "(n)"; a view that shows no counter skips the text.
  virtual void ShowStepCounter(std::int32_t counter) {
    SetLineCaption("(" + std::to_string(counter) + ")");
  }
  // PRINT: the value column of an output field's row; a view may format it when it is shown.
  virtual void ShowPrintedValue(int row, Value value) { SetGridCell(1, row, FormatValue(value)); }
  // Changes whenever the lines change (a script loaded while one runs); a view whose lines stay
  // as they were at Run may keep the default.
  virtual std::uint64_t LinesRevision() { return 0; }

  // The modal error box (error icon, caption "Error", one OK button); returns when closed.
  virtual void ShowError(const std::string& text) = 0;
  // The same box for an error that belongs to a line of the script (index from 0, or kNoLine);
  // a view that shows the script can point at that line.
  virtual void ShowLineError(const std::string& text, int /*line*/) { ShowError(text); }

  // The step timer and the spin pause.
  virtual void SetStepTimerEnabled(bool enabled) = 0;
  virtual void SetSpinPauseTimerEnabled(bool enabled) = 0;
};

}  // namespace velmor::script
