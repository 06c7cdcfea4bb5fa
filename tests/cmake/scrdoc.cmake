# The screen document tool: its unit tests compile the tool's sources (all but its main), and
# the lint of every packaged document runs as a test of its own.
if(TARGET quorbit-scrdoc)
  target_compile_definitions(quorbit-scrdoc PRIVATE
    QUORBIT_APP_DIR="${QUORBIT_APP_DIR}"
    QUORBIT_LINT_TABLE="${PROJECT_SOURCE_DIR}/tests/data/scrdoc-lint.txt")
  add_test(NAME scrdoc_lint COMMAND quorbit-scrdoc lint ${QUORBIT_APP_DIR}
           --table ${PROJECT_SOURCE_DIR}/tests/data/scrdoc-lint.txt)
  set_tests_properties(scrdoc_lint PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
if(TARGET test_tools_scrdoc)
  file(GLOB QUORBIT_SCRDOC_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/scrdoc/*.cpp)
  list(FILTER QUORBIT_SCRDOC_TOOL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  target_sources(test_tools_scrdoc PRIVATE ${QUORBIT_SCRDOC_TOOL_SOURCES})
  target_include_directories(test_tools_scrdoc PRIVATE ${PROJECT_SOURCE_DIR}/tools/scrdoc)
endif()
