#include "ui/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <mutex>

#include "base/SuiteError.h"
#include "base/Text.h"

namespace velmor {

namespace {

constexpr char kEnglish[] = ":/i18n/velmor_en.qm";

// The suite's translation on its own: it needs no application object. The simulation's
// workers translate their sessions' failures at once, and QTranslator promises no more than
// reentrancy: one at a time.
class TranslatedTexts : public Texts {
 public:
  bool Load() { return translator_.load(QString::fromLatin1(kEnglish)); }
  std::string Translate(const char* context, const char* source) const override {
    const std::lock_guard<std::mutex> one_at_a_time(mutex_);
    const QString text = translator_.translate(context, source);
    return text.isEmpty() ? std::string(source) : text.toStdString();
  }

 private:
  QTranslator translator_;
  mutable std::mutex mutex_;
};

// Through the translator the application has installed, if any.
class InstalledTexts : public Texts {
 public:
  std::string Translate(const char* context, const char* source) const override {
    return QCoreApplication::translate(context, source).toStdString();
  }
};

}  // namespace

platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app) {
  return InstallSuiteTranslation(app, platform::ChosenLanguage());
}

platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app,
                                                platform::SuiteLanguage language) {
  if (language == platform::SuiteLanguage::kGerman) return language;
  auto* translator = new QTranslator(&app);
  if (!translator->load(QString::fromLatin1(kEnglish)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return platform::SuiteLanguage::kGerman;
  }
  return language;
}

std::unique_ptr<Texts> SuiteTexts() {
  return SuiteTexts(platform::ChosenLanguage());
}

std::unique_ptr<Texts> SuiteTexts(platform::SuiteLanguage language) {
  if (language == platform::SuiteLanguage::kEnglish) {
    auto english = std::make_unique<TranslatedTexts>();
    if (english->Load()) return english;
  }
  return std::make_unique<Texts>();
}

const Texts& ApplicationTexts() {
  static const InstalledTexts texts;
  return texts;
}

QString UserErrorText(const std::exception& error) {
  return QString::fromStdString(ErrorText(error, ApplicationTexts()));
}

}  // namespace velmor
