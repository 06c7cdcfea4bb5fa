# The caterpillar art checks read the packaged atlases through the contact sheet's loader.
if(TARGET test_tools_caterpillar-sheet)
  target_sources(test_tools_caterpillar-sheet PRIVATE ${PROJECT_SOURCE_DIR}/tools/caterpillar-sheet/CaterpillarArt.cpp)
  target_include_directories(test_tools_caterpillar-sheet PRIVATE ${PROJECT_SOURCE_DIR}/tools/caterpillar-sheet)
endif()
