# The maze levels file: quorbit-maze builds assets/glint/textures/game1/mazes.xml from its source
# assets/mazes/levels.maze and checks it (docs/maze.md); a maze that cannot be solved stops the build.
set(QUORBIT_MAZES_SOURCE "${PROJECT_SOURCE_DIR}/assets/mazes/levels.maze")
set(QUORBIT_MAZES_FILE "${QUORBIT_APP_DIR}/assets/glint/textures/game1/mazes.xml")
add_custom_command(OUTPUT "${QUORBIT_MAZES_FILE}"
  COMMAND quorbit-maze build "${QUORBIT_MAZES_SOURCE}" "${QUORBIT_MAZES_FILE}"
  DEPENDS "${QUORBIT_MAZES_SOURCE}" quorbit-maze
  COMMENT "Building the maze levels file" VERBATIM)
list(APPEND QUORBIT_ASSET_OUTPUTS "${QUORBIT_MAZES_FILE}")
