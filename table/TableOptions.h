#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "base/Text.h"
#include "table/ResultShow.h"
#include "table/TableGame.h"

namespace velmor::table {

struct TableOptions {
  std::optional<std::uint32_t> seed;  // none: a fresh seed from the system
  Cents bank = 10000;
  QString log_file;
  std::optional<QPoint> position;
  bool calibrate = false;
  bool log_banner = false;
  bool log_focus = false;
  bool hover = false;
  int animation_steps = 18;
  ResultShow show = ResultShow::kLit;
};

// The command line, arguments[0] being the program. Without options, `message` holds the
// help or version text (help set) or what was wrong, in the language of texts.
struct ParsedOptions {
  std::optional<TableOptions> options;
  QString message;
  bool help = false;
};
ParsedOptions ParseTableOptions(const QStringList& arguments, const Texts& texts = SourceTexts());

// The command line as ParseTableOptions takes it, before QApplication exists.
QStringList ArgumentsBeforeStart(int argc, char** argv);

}  // namespace velmor::table
