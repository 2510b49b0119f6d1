# The runner window, kept in a library so that the tests can drive it.
if(TARGET velmor_script AND TARGET velmor_runner_core AND TARGET velmor_runner_commands)
  add_library(velmor_runner_window STATIC
    AboutBox.cpp
    FileDialogs.cpp
    RunnerWindow.cpp
    PlayControls.cpp
    ReadingNotice.cpp
    StatusLine.cpp
    StopKeyControl.cpp
    gamelog/GameRecorder.cpp
    gamelog/HistoryWindow.cpp
    gamelog/NumberChart.cpp
    simulation/BankChart.cpp
    simulation/SimulationDialog.cpp
  )
  target_link_libraries(velmor_runner_window PUBLIC
    velmor_play velmor_play_timer velmor_simulation velmor_simulation_command velmor_runner_files
    velmor_game_log velmor_runner_editor velmor_runner_core velmor_platform_os velmor_ui
    velmor_startup Qt6::Widgets)
  # The Info box shows the licence and the notices of what the suite ships.
  qt_add_resources(velmor_runner_window velmor_licence_texts
    PREFIX /velmor BASE ${PROJECT_SOURCE_DIR}
    FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES)

  add_executable(velmor_prog WIN32 main.cpp)
  target_link_libraries(velmor_prog PRIVATE
    velmor_runner_commands velmor_runner_window velmor_platform_system)
endif()
