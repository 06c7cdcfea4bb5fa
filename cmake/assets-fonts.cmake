# The packaged fonts: DejaVu Sans from Debian's fonts-dejavu-core, copied to <appdir>/assets/fonts.
set(QUORBIT_FONT_SOURCE_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the DejaVu font files are")
foreach(font DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique DejaVuSansMono)
  set(src ${QUORBIT_FONT_SOURCE_DIR}/${font}.ttf)
  set(out ${QUORBIT_APP_DIR}/assets/fonts/${font}.ttf)
  if(EXISTS ${src})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND QUORBIT_ASSET_OUTPUTS ${out})
  else()
    message(WARNING "font ${src} is missing (install fonts-dejavu-core); text falls back to estimates")
  endif()
endforeach()
