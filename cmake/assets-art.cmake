# Texture atlases: every assets/art/*.atlas manifest is built by quorbit-atlas into
# <appdir>/assets/glint/textures/<folder>/{1,2,3}x/<atlas>.png and .xml (docs/art.md).
# The output names come from the manifest's "atlas NAME FOLDER" line.
file(GLOB QUORBIT_ART_MANIFESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.atlas)
file(GLOB_RECURSE QUORBIT_ART_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
set(QUORBIT_TEXTURES_DIR "${QUORBIT_APP_DIR}/assets/glint/textures")
foreach(manifest ${QUORBIT_ART_MANIFESTS})
  file(STRINGS "${manifest}" head REGEX "^atlas[ \t]+" LIMIT_COUNT 1)
  if(NOT head MATCHES "^atlas[ \t]+([^ \t]+)[ \t]+(game[12])")
    message(FATAL_ERROR "${manifest}: the first entry must be 'atlas NAME game1|game2'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(folder "${CMAKE_MATCH_2}")
  set(outs "")
  foreach(scale 1 2 3)
    list(APPEND outs "${QUORBIT_TEXTURES_DIR}/${folder}/${scale}x/${name}.png"
                     "${QUORBIT_TEXTURES_DIR}/${folder}/${scale}x/${name}.xml")
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND quorbit-atlas "${manifest}" "${QUORBIT_TEXTURES_DIR}"
    DEPENDS "${manifest}" ${QUORBIT_ART_SOURCES} quorbit-atlas
    COMMENT "Building atlas ${name} (${folder})" VERBATIM)
  list(APPEND QUORBIT_ASSET_OUTPUTS ${outs})
endforeach()
