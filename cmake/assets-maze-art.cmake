# The maze game's atlas "game10": tools/mazeart/make_maze_art.py draws its frames as SVG from
# assets/mazes/mazeart.py into the build folder, then quorbit-atlas packs them into
# <appdir>/assets/glint/textures/game1/{1,2,3}x/game10.png and .xml (docs/art.md).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORBIT_MAZE_ART_WORK "${CMAKE_BINARY_DIR}/maze-art")
set(QUORBIT_MAZE_ART_OUTS "")
foreach(scale 1 2 3)
  list(APPEND QUORBIT_MAZE_ART_OUTS "${QUORBIT_APP_DIR}/assets/glint/textures/game1/${scale}x/game10.png"
                                    "${QUORBIT_APP_DIR}/assets/glint/textures/game1/${scale}x/game10.xml")
endforeach()
add_custom_command(OUTPUT ${QUORBIT_MAZE_ART_OUTS}
  COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/mazeart/make_maze_art.py
          --art ${PROJECT_SOURCE_DIR}/assets/mazes --out ${QUORBIT_MAZE_ART_WORK}
  COMMAND quorbit-atlas ${QUORBIT_MAZE_ART_WORK}/game10.atlas "${QUORBIT_APP_DIR}/assets/glint/textures"
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/mazes/mazeart.py ${PROJECT_SOURCE_DIR}/tools/mazeart/make_maze_art.py quorbit-atlas
  COMMENT "Building the maze game's atlas game10" VERBATIM)
list(APPEND QUORBIT_ASSET_OUTPUTS ${QUORBIT_MAZE_ART_OUTS})
