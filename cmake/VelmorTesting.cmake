# velmor_add_test(<name> COMMAND <cmd> [args...] LABELS <labels...> [XVFB | WAYLAND | GNOME]
#                 [TIMEOUT <s>])
#
# Every test gets a private settings folder and runtime folder. XVFB runs it inside its own
# virtual X server (1920x1080x24); WAYLAND on the compositor that scripts/test-wayland.sh
# started, GNOME in the session that scripts/test-gnome.sh started (both skipped without
# one); otherwise Qt uses the offscreen platform.
# Cross-built for Windows, a test runs under Wine (tests/tools/run-wine-test.sh): XVFB then
# means real windows on the X server that scripts/test-windows.sh started for the whole run.
function(velmor_add_test name)
  cmake_parse_arguments(ARG "XVFB;WAYLAND;GNOME" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(wrapper ${PROJECT_SOURCE_DIR}/tests/tools/run-test.sh)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(wrapper ${PROJECT_SOURCE_DIR}/tests/tools/run-wine-test.sh)
  elseif(WIN32)
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  if(ARG_XVFB)
    set(mode xvfb)
  elseif(ARG_WAYLAND)
    set(mode wayland)
  elseif(ARG_GNOME)
    set(mode gnome)
  else()
    set(mode offscreen)
  endif()
  add_test(NAME ${name} COMMAND ${wrapper} ${mode} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  # Under Wine every window test shares the one X server of the run: one at a time.
  if(ARG_XVFB AND WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
  endif()
  if(ARG_WAYLAND OR ARG_GNOME)
    # The tests share the one compositor, its pointer and its screen.
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
  endif()
endfunction()

# velmor_add_gtest(<target> SOURCES <files...> LIBS <libs...> LABELS <labels...> [XVFB | WAYLAND])
function(velmor_add_gtest target)
  cmake_parse_arguments(ARG "XVFB;WAYLAND" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(extra)
  if(ARG_XVFB)
    set(extra XVFB)
  elseif(ARG_WAYLAND)
    set(extra WAYLAND)
  endif()
  if(ARG_TIMEOUT)
    list(APPEND extra TIMEOUT ${ARG_TIMEOUT})
  endif()
  velmor_add_test(${target} COMMAND $<TARGET_FILE:${target}> LABELS ${ARG_LABELS} ${extra})
endfunction()
