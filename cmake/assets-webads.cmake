# The pictures of the packaged cross-sell ads: the two documents made by
# assets/screens/crosssellads.py (banners 580 x 80, large pages 480 x 320, one frame per ad, labelled
# with its id) are rendered by quorbit-scrdoc at density 1 (1x) and 2 (4x: the larger stages show
# the pictures at 2.5 to 4.3 times their design size, so they stay sharp there) to
# <appdir>/assets/webupdates/<id>_thumb<d>.png and <id>_large<d>.png, the names the packaged ads
# file assets/files/assets/webupdates/quorbit_android.xml gives. The ids are read from that file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORBIT_ADS_FILE ${PROJECT_SOURCE_DIR}/assets/files/assets/webupdates/quorbit_android.xml)
set(QUORBIT_ADS_WORK ${CMAKE_BINARY_DIR}/ads-work)
set(QUORBIT_ADS_OUT ${QUORBIT_APP_DIR}/assets/webupdates)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORBIT_ADS_FILE})
file(STRINGS ${QUORBIT_ADS_FILE} quorbit_ad_lines REGEX "<ad id=\"init_[A-Za-z0-9_]+\"")
set(quorbit_ad_fonts "")
foreach(font DejaVuSans DejaVuSans-Bold)
  if(EXISTS ${QUORBIT_FONT_SOURCE_DIR}/${font}.ttf)
    list(APPEND quorbit_ad_fonts ${QUORBIT_APP_DIR}/assets/fonts/${font}.ttf)
  endif()
endforeach()
foreach(doc adbanners adpages)
  add_custom_command(OUTPUT ${QUORBIT_ADS_WORK}/${doc}.scrdoc
    COMMAND ${Python3_EXECUTABLE} -B ${QUORBIT_SCREENS_TOOL} --sources ${QUORBIT_SCREENS_SOURCES}
            --out ${QUORBIT_ADS_WORK} ${doc}
    DEPENDS ${QUORBIT_SCREENS_SOURCES}/${doc}.py ${QUORBIT_SCREENS_SOURCES}/crosssellads.py ${QUORBIT_SCREENS_COMMON}
    COMMENT "Cross-sell ad pictures ${doc}.scrdoc" VERBATIM)
endforeach()
foreach(line ${quorbit_ad_lines})
  string(REGEX MATCH "init_[A-Za-z0-9_]+" id "${line}")
  foreach(pair "adbanners:thumb:580:80" "adpages:large:480:320")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 doc)
    list(GET pair 1 kind)
    list(GET pair 2 w)
    list(GET pair 3 h)
    foreach(d 1 2)
      if(d EQUAL 1)
        set(scale 1)
      else()
        set(scale 4)
      endif()
      math(EXPR pw "${w} * ${scale}")
      math(EXPR ph "${h} * ${scale}")
      set(out ${QUORBIT_ADS_OUT}/${id}_${kind}${d}.png)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORBIT_ADS_OUT}
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                $<TARGET_FILE:quorbit-scrdoc> render ${QUORBIT_ADS_WORK}/${doc}.scrdoc ${id} ${out}
                --size ${pw}x${ph} --appdir ${QUORBIT_APP_DIR} --background 00000000
        DEPENDS ${QUORBIT_ADS_WORK}/${doc}.scrdoc quorbit-scrdoc ${quorbit_ad_fonts}
        COMMENT "Cross-sell ad picture ${id}_${kind}${d}.png" VERBATIM)
      list(APPEND QUORBIT_ASSET_OUTPUTS ${out})
    endforeach()
  endforeach()
endforeach()
