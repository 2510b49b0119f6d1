#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace velmor::runner {

// The runner's file-open and file-save dialogs. Filters are written as pairs "label|pattern",
// separated by '|' ("CR|*.cr|Alles|*.*"). nullopt when the user cancels.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Any name may be chosen, also one of a file that does not exist; no title of its own.
  virtual std::optional<QString> OpenPath(QWidget* parent, const QString& filter) = 0;
  // An existing file is replaced without a question.
  virtual std::optional<QString> SavePath(QWidget* parent, const QString& title,
                                          const QString& filter) = 0;
};

// The dialogs of the Qt platform.
class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenPath(QWidget* parent, const QString& filter) override;
  std::optional<QString> SavePath(QWidget* parent, const QString& title,
                                  const QString& filter) override;
};

// "CR|*.cr|Alles|*.*" as Qt writes it: "CR (*.cr);;Alles (*)". "*.*" means every file.
QString ToQtFilter(const QString& filter);

}  // namespace velmor::runner
