#include "ui/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace velmor {

platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app) {
  return InstallSuiteTranslation(app, platform::ChosenLanguage());
}

platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app,
                                                platform::SuiteLanguage language) {
  if (language == platform::SuiteLanguage::kGerman) return language;
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/i18n/velmor_en.qm")) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return platform::SuiteLanguage::kGerman;
  }
  return language;
}

}  // namespace velmor
