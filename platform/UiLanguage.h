#pragma once

#include <string>

namespace velmor::platform {

// The two languages the suite speaks. German is the source text; English is a translation.
enum class SuiteLanguage { kGerman, kEnglish };

// The language the user reads the desktop in, as the system names it: a POSIX locale name
// ("de_DE.UTF-8", "C") or a Windows language tag ("de-AT", "en-US"). Empty when none is known.
std::string UserUiLanguage();

// German for any German language name, English for every other; a VELMOR_LANG of "de" or
// "en" (override, may be null) wins over the system's language.
SuiteLanguage ChooseLanguage(const char* override_value, const std::string& system_language);

// The choice for this process: VELMOR_LANG, else the user's language.
SuiteLanguage ChosenLanguage();

}  // namespace velmor::platform
