#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace velmor {

// A failure the user must see: its text is shown as it stands in the modal error box. what() is
// the German text; Text() the one in the user's language, for errors made of a marked source
// text (VELMOR_SOURCE) and its parameters.
class SuiteError : public std::runtime_error {
 public:
  // A text that is the same in every language (a platform's own diagnostics).
  explicit SuiteError(const std::string& text) : std::runtime_error(text) {}

  // %1, %2, ... of the text are the arguments.
  SuiteError(SourceText text, std::vector<std::string> args)
      : std::runtime_error(FillText(text.source, args)), text_(text), args_(std::move(args)) {}

  // The same, with the failure that caused this one as the placeholder after the arguments,
  // in the user's language too.
  SuiteError(SourceText text, std::vector<std::string> args, const SuiteError& cause)
      : SuiteError(text, WithCause(args, cause)) {
    cause_ = std::make_shared<SuiteError>(cause);
  }

  std::string Text(const Texts& texts) const {
    if (text_.source == nullptr) return what();
    std::vector<std::string> args = args_;
    if (cause_) args.back() = cause_->Text(texts);
    return FillText(texts.Translate(text_), args);
  }

 private:
  static std::vector<std::string> WithCause(std::vector<std::string> args,
                                            const SuiteError& cause) {
    args.push_back(cause.what());
    return args;
  }

  SourceText text_{nullptr, nullptr};
  std::vector<std::string> args_;
  std::shared_ptr<const SuiteError> cause_;
};

// The text of any failure for the user: a suite error's in their language, any other as it is.
inline std::string ErrorText(const std::exception& error, const Texts& texts) {
  if (const auto* suite = dynamic_cast<const SuiteError*>(&error)) return suite->Text(texts);
  return error.what();
}

}  // namespace velmor
