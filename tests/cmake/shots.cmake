# The screenshot comparison's tests compile the tool's own sources (all but its main).
if(TARGET test_tools_shots)
  target_sources(test_tools_shots PRIVATE ${PROJECT_SOURCE_DIR}/tools/shots/ShotCompare.cpp)
  target_include_directories(test_tools_shots PRIVATE ${PROJECT_SOURCE_DIR}/tools/shots)
endif()
