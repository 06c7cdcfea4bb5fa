# The caterpillar's contact sheet: every pose family of its seven clips, as packed at 2x, drawn
# into build/<preset>/caterpillar-sheet.png for review (not packaged). Built after the atlases.
set(QUORBIT_CATERPILLAR_ATLASES "")
foreach(i 1 2 3 4 5 6 7)
  list(APPEND QUORBIT_CATERPILLAR_ATLASES "${QUORBIT_TEXTURES_DIR}/game1/2x/game1caterpillarp${i}.png"
                                          "${QUORBIT_TEXTURES_DIR}/game1/2x/game1caterpillarp${i}.xml")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/caterpillar-sheet.png"
  COMMAND quorbit-caterpillar-sheet "${QUORBIT_TEXTURES_DIR}/game1/2x" "${CMAKE_BINARY_DIR}/caterpillar-sheet.png"
  DEPENDS ${QUORBIT_CATERPILLAR_ATLASES} quorbit-caterpillar-sheet
  COMMENT "Drawing the caterpillar's contact sheet" VERBATIM)
list(APPEND QUORBIT_ASSET_OUTPUTS "${CMAKE_BINARY_DIR}/caterpillar-sheet.png")
