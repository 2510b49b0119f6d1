# Table automation and reader launch: the runner's work on the desktop, without a window.
add_library(velmor_runner_core STATIC DesktopTable.cpp ReaderLaunch.cpp TableAutomation.cpp)
target_link_libraries(velmor_runner_core PUBLIC velmor_script velmor_platform_os)
