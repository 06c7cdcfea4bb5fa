# End-to-end start-up against a local content server (tests/e2e/server): two starts on one
# storage folder, the first installing new content, the second using it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET quorbit)
  add_test(NAME e2e_update_start
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/server/serve_and_run.py
            $<TARGET_FILE:quorbit> ${QUORBIT_APP_DIR} ${CMAKE_CURRENT_BINARY_DIR}/e2e/update_start
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e/server/update_start.qs ${CMAKE_CURRENT_SOURCE_DIR}/e2e/server/update_restart.qs)
  set_tests_properties(e2e_update_start PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
