#include "ui/ErrorGuard.h"

#include <QMessageBox>

namespace velmor {

void MessageBoxReporter::ShowError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent_);
  box.exec();
}

}  // namespace velmor
