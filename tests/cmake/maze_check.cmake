# The packaged maze levels file passes the content check, pictures included.
if(TARGET quorbit-maze)
  add_test(NAME maze_check COMMAND quorbit-maze check
           ${QUORBIT_APP_DIR}/assets/glint/textures/game1/mazes.xml
           --textures ${QUORBIT_APP_DIR}/assets/glint/textures/game1/3x)
endif()
# The levels source compiler's tests compile the tool's sources (all but its main).
if(TARGET test_tools_maze)
  file(GLOB QUORBIT_MAZE_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/maze/*.cpp)
  list(FILTER QUORBIT_MAZE_TOOL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  target_sources(test_tools_maze PRIVATE ${QUORBIT_MAZE_TOOL_SOURCES})
  target_include_directories(test_tools_maze PRIVATE ${PROJECT_SOURCE_DIR}/tools/maze)
endif()
