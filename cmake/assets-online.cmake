# The placeholder picture of the picture loader: assets/online/dummy.scrdoc rendered by
# quorbit-scrdoc to <appdir>/assets/dummy.png (64 x 64, transparent background).
set(QUORBIT_DUMMY_SOURCE ${PROJECT_SOURCE_DIR}/assets/online/dummy.scrdoc)
set(QUORBIT_DUMMY_PNG ${QUORBIT_APP_DIR}/assets/dummy.png)
add_custom_command(OUTPUT ${QUORBIT_DUMMY_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORBIT_APP_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          $<TARGET_FILE:quorbit-scrdoc> render ${QUORBIT_DUMMY_SOURCE} 1 ${QUORBIT_DUMMY_PNG}
          --size 64x64 --background 00000000
  DEPENDS ${QUORBIT_DUMMY_SOURCE} quorbit-scrdoc
  COMMENT "Rendering the placeholder picture" VERBATIM)
list(APPEND QUORBIT_ASSET_OUTPUTS ${QUORBIT_DUMMY_PNG})
