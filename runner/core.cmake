# Table automation and reader launch: the runner's work on the desktop, without a window.
add_library(velmor_runner_core STATIC TableAutomation.cpp ReaderLaunch.cpp)
target_link_libraries(velmor_runner_core PUBLIC velmor_shared)
