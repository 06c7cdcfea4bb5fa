# Particle projects: assets/particles/*.spj are copied to <appdir>/assets/glint/ under their own
# names (which hold spaces). Every packaged project is read back and played by the tests in
# tests/platform/particles (the effect table), so a malformed project fails the suite.
file(GLOB QUORBIT_PARTICLE_PROJECTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/particles/*.spj)
foreach(src ${QUORBIT_PARTICLE_PROJECTS})
  get_filename_component(n "${src}" NAME)
  set(out "${QUORBIT_APP_DIR}/assets/glint/${n}")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${out}"
    DEPENDS "${src}" VERBATIM)
  list(APPEND QUORBIT_ASSET_OUTPUTS "${out}")
endforeach()
