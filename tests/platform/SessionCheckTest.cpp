/*
 * Runs JudgeSession on hand-written session facts and checks the error and warning it returns,
 * without opening a display. The cases cover a usable session, two ways of having no display name,
 * two displays that do not open, and a session that works but earns a warning.
 */
#include <gtest/gtest.h>

#include "platform/x11/SessionCheck.h"

namespace velmor::platform::x11 {
namespace {

struct SessionCase {
  const char* what;
  // In order: the display name, whether the session is Wayland, whether the display opened.
  SessionFacts facts;
  const char* error;    // "" for none
  const char* warning;  // the start of the warning, "" for none
};

TEST(SessionCheckTest, SaysInOneLineWhatTheSessionLacks) {
  const SessionCase cases[] = {
      {"X11 session", {":0", false, true}, "", ""},
      {"no display at all", {"", false, false}, "no X display: DISPLAY is not set", ""},
      {"Wayland without XWayland",
       {"", true, false},
       "no X display: this Wayland session has no XWayland; the suite needs an X11 session or "
       "XWayland",
       ""},
      {"display that does not open", {":42", false, false}, "no X display: cannot open ':42'", ""},
      {"Wayland, XWayland not answering",
       {":1", true, false},
       "no X display: cannot open ':1' (is XWayland running?)",
       ""},
      {"Wayland with XWayland",
       {":1", true, true},
       "",
       "Wayland session: pixels of native Wayland windows cannot be read; run the browser under "
       "X11"},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionCheck check = JudgeSession(c.facts);
    EXPECT_EQ(check.error, c.error);
    // Only the start is compared, so the rest of the warning can be reworded freely.
    EXPECT_EQ(check.warning.substr(0, std::string(c.warning).size()), c.warning);
    // An empty expected start matches any warning, so this is what catches an unwanted one.
    EXPECT_EQ(check.warning.empty(), std::string(c.warning).empty());
    EXPECT_EQ(check.error.find('\n'), std::string::npos);
    EXPECT_EQ(check.warning.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace velmor::platform::x11
