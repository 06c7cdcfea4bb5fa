# The atlas builder's tests compile the tool's own sources (all but its main).
if(TARGET test_tools_atlas)
  file(GLOB QUORBIT_ATLAS_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/atlas/*.cpp)
  list(FILTER QUORBIT_ATLAS_TOOL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  target_sources(test_tools_atlas PRIVATE ${QUORBIT_ATLAS_TOOL_SOURCES})
  target_include_directories(test_tools_atlas PRIVATE ${PROJECT_SOURCE_DIR}/tools/atlas)
endif()
