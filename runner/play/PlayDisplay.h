#pragma once

#include <cstdint>
#include <string>

#include "runner/script/ScriptView.h"

namespace velmor::runner::play {

// What a play session shows and reads: the script the editor holds, the output grid, the Run and
// Stop buttons, the line caption and the error box; the runner window is one. It is what the
// interpreter's view asks of a window, less the timers, which are the pacer's.
class PlayDisplay {
 public:
  virtual ~PlayDisplay() = default;

  // The script: lines counted as the interpreter's view counts them.
  virtual int LineCount() = 0;
  virtual std::string LineText(int index) = 0;
  // Changes whenever the lines change (a script loaded while one runs).
  virtual std::uint64_t LinesRevision() { return 0; }
  virtual void SetEditorEnabled(bool enabled) = 0;
  virtual void SetEditorColour(script::EditorColour colour) = 0;

  virtual void SetRunEnabled(bool enabled) = 0;
  virtual void SetStopEnabled(bool enabled) = 0;

  // The output grid (column 0 name, column 1 value; row 0 is the header).
  virtual int GridRowCount() = 0;
  virtual void SetGridRowCount(int rows) = 0;
  virtual void SetGridCell(int column, int row, const std::string& text) = 0;

  virtual void SetLineCaption(const std::string& caption) = 0;

  // The modal error box; returns when it has been closed. line: the script's line it is about
  // (from 0), or script::kNoLine.
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowLineError(const std::string& text, int /*line*/) { ShowError(text); }

  // After everything the session did (a command, a step, the end of a spin pause): the line the
  // next step runs, or script::kNoLine when no script runs.
  virtual void ShowNextLine(int line) = 0;
};

}  // namespace velmor::runner::play
