# The script that makes the README's pictures (make screenshots) runs through, so that they can
# always be made anew; its pictures stay in the build folder.
if(TARGET quorbit)
  add_test(NAME e2e_readme_screenshots
    COMMAND ${CMAKE_COMMAND} -DQUORBIT=$<TARGET_FILE:quorbit>
            -DSCRIPT=${PROJECT_SOURCE_DIR}/docs/screenshots/screenshots.qs
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/readme_screenshots -P ${PROJECT_SOURCE_DIR}/tests/e2e/run_script.cmake)
  set_tests_properties(e2e_readme_screenshots PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
