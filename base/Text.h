#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a German text of code without Qt for the translation, as QT_TRANSLATE_NOOP does in Qt
// code (scripts/check-translations.sh tells lupdate so); the text itself is unchanged.
#define VELMOR_TEXT(context, source) source

// The same for a text that is translated later, where it is shown (an error's text): it keeps
// its context with it.
#define VELMOR_SOURCE(context, source) (::velmor::SourceText{context, source})

namespace velmor {

// A German text of the suite with the context it is translated in.
struct SourceText {
  const char* context;
  const char* source;
};

// The pattern with %1 .. %9 replaced by the arguments (a missing one by nothing); any other %
// stays.
inline std::string FillText(std::string_view pattern, const std::string* args, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next >= '1' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '1');
      if (index < count) text += args[index];
      ++i;
      continue;
    }
    text += pattern[i];
  }
  return text;
}

inline std::string FillText(std::string_view pattern, std::initializer_list<std::string> args) {
  return FillText(pattern, args.begin(), args.size());
}

inline std::string FillText(std::string_view pattern, const std::vector<std::string>& args) {
  return FillText(pattern, args.data(), args.size());
}

// The user's language for texts of code without Qt: the German source text, or its translation
// (ui/Translation.h makes the one of the suite). Parameters go into the translated text with
// FillText, so that each language puts them where its sentence needs them.
class Texts {
 public:
  virtual ~Texts() = default;
  // The source text as it is: German.
  virtual std::string Translate(const char* /*context*/, const char* source) const {
    return source;
  }
  std::string Translate(SourceText text) const { return Translate(text.context, text.source); }
  // The text in this language with its parameters in place.
  std::string Say(SourceText text, std::initializer_list<std::string> args = {}) const {
    return FillText(Translate(text), args);
  }
  std::string Say(const char* context, const char* source,
                  std::initializer_list<std::string> args = {}) const {
    return FillText(Translate(context, source), args);
  }
};

// The German texts, for code that is given none.
inline const Texts& SourceTexts() {
  static const Texts german;
  return german;
}

}  // namespace velmor
