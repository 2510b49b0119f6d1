/*
 * Shows Qt's open and save dialogs and hands back the chosen path, or nullopt when there is none.
 * Filters arrive as label and pattern pairs and are rewritten into Qt's syntax first.
 */
#include "runner/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace velmor::runner {
namespace {

std::optional<QString> Run(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Steps through the parts two at a time: "CR|*.cr|Alles|*.*" splits into four, giving "CR
  // (*.cr)" at i = 0 and "Alles (*)" at i = 2. A last label without a pattern is dropped, and
  // "*.a;*.b" becomes "*.a *.b".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries.append(QStringLiteral("%1 (%2)").arg(parts[i], pattern));
  }
  return entries.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialogs::OpenPath(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent, QString(), QString(), ToQtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  return Run(dialog);
}

std::optional<QString> QtFileDialogs::SavePath(QWidget* parent, const QString& title,
                                               const QString& filter) {
  QFileDialog dialog(parent, title, QString(), ToQtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return Run(dialog);
}

}  // namespace velmor::runner
