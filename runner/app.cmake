# The runner window and its script files, kept in a library so that the tests can drive it.
if(TARGET velmor_script AND TARGET velmor_runner_core)
  add_library(velmor_runner_window STATIC
    Cp1252.cpp
    FileDialogs.cpp
    Form1.cpp
    PlayControls.cpp
    ScriptFile.cpp
    StatusLine.cpp
    StopKeyControl.cpp
    gamelog/GameLogFile.cpp
    gamelog/GameLogLoader.cpp
    gamelog/GameLogParser.cpp
    gamelog/GameRecorder.cpp
    gamelog/HistoryWindow.cpp
    gamelog/NumberChart.cpp
    gamelog/NumberStats.cpp
    gamelog/ScriptNameField.cpp
    simulation/BankChart.cpp
    simulation/LogNumbers.cpp
    simulation/SimulationCommand.cpp
    simulation/SimulationDialog.cpp
  )
  target_link_libraries(velmor_runner_window PUBLIC
    velmor_script velmor_simulation velmor_runner_editor velmor_runner_core velmor_platform_os velmor_ui Qt6::Widgets)

  add_executable(velmor_prog WIN32 main.cpp)
  target_link_libraries(velmor_prog PRIVATE velmor_startup velmor_runner_window velmor_platform_system)
endif()
