# Table automation and reader launch: the runner's work on the desktop, without a window.
add_library(velmor_runner_core STATIC BoxWatch.cpp DesktopTable.cpp ReaderLaunch.cpp
  TableAutomation.cpp)
target_link_libraries(velmor_runner_core PUBLIC velmor_play velmor_platform_os velmor_text_reading)

# Script files as the editor loads and saves them (UTF-8 or the Windows code page): Qt Core only,
# so that --simulate reads a script the way the window does.
add_library(velmor_runner_files STATIC Cp1252.cpp ScriptFile.cpp)
target_link_libraries(velmor_runner_files PUBLIC Qt6::Core)

# The game log's files: written by the window's recorder, read by the history window and by
# --simulate --log.
add_library(velmor_game_log STATIC
  gamelog/GameLogFile.cpp
  gamelog/GameLogLoader.cpp
  gamelog/GameLogParser.cpp
  gamelog/NumberStats.cpp
  gamelog/ScriptNameField.cpp
)
target_link_libraries(velmor_game_log PUBLIC velmor_shared velmor_platform_os Qt6::Core)

# What velmor_prog answers without a window: --stop, --simulate, --help, --version.
add_library(velmor_runner_commands STATIC HeadlessCommands.cpp)
target_link_libraries(velmor_runner_commands PUBLIC
  velmor_startup velmor_simulation_command velmor_game_log velmor_ui_core)
