#pragma once

#include <QString>
#include <exception>
#include <memory>

#include "base/Text.h"
#include "platform/UiLanguage.h"

class QCoreApplication;

namespace velmor {

// Makes the application speak the chosen language (VELMOR_LANG, else the user's): for
// English it installs the suite's embedded translation, for German nothing, German being the
// source text. Call it right after the application object is made, before any window or text.
// Returns the language now spoken (German when the translation could not be loaded).
platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app);

// The same for a language given.
platform::SuiteLanguage InstallSuiteTranslation(QCoreApplication& app,
                                                platform::SuiteLanguage language);

// The texts of code without Qt in the chosen language, for answers given before the application
// object exists (the command line) as well as after.
std::unique_ptr<Texts> SuiteTexts();
std::unique_ptr<Texts> SuiteTexts(platform::SuiteLanguage language);

// The texts of code without Qt in the language the application speaks now (after
// InstallSuiteTranslation).
const Texts& ApplicationTexts();

// A failure's text for a window, in the language the application speaks.
QString UserErrorText(const std::exception& error);

}  // namespace velmor
