# Windowed runs on a virtual X server (tests/e2e/window): the program ends within a second of
# SIGTERM or SIGINT while an alert shows and while a game plays, and plays without a sound device.
# Needs Xvfb and xdotool (scripts/setup installs both).
find_package(Python3 COMPONENTS Interpreter)
find_program(QUORBIT_XVFB Xvfb)
find_program(QUORBIT_XDOTOOL xdotool)
if(Python3_Interpreter_FOUND AND QUORBIT_XVFB AND QUORBIT_XDOTOOL AND TARGET quorbit)
  add_test(NAME e2e_window_runs
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/window_runs.py
            $<TARGET_FILE:quorbit> ${CMAKE_CURRENT_BINARY_DIR}/e2e/window_runs
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e/maze_level_02.storage)
  set_tests_properties(e2e_window_runs PROPERTIES TIMEOUT 600)
else()
  message(STATUS "Xvfb or xdotool not found: e2e_window_runs is not registered")
endif()
