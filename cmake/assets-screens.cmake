# The menu screen documents made from their Python sources in assets/screens by
# tools/screens/make_screens.py (docs/menus.md): one build step per document.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORBIT_SCREENS_SOURCES ${PROJECT_SOURCE_DIR}/assets/screens)
set(QUORBIT_SCREENS_TOOL ${PROJECT_SOURCE_DIR}/tools/screens/make_screens.py)
set(QUORBIT_SCREENS_COMMON ${QUORBIT_SCREENS_TOOL} ${PROJECT_SOURCE_DIR}/tools/screens/scrdocwriter.py
    ${QUORBIT_SCREENS_SOURCES}/art.py)
foreach(pair "settingslandscape:settingslandscape.scrdoc" "levelup:LevelUp.scrdoc")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  set(out ${QUORBIT_APP_DIR}/assets/${file})
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} -B ${QUORBIT_SCREENS_TOOL} --sources ${QUORBIT_SCREENS_SOURCES}
            --out ${QUORBIT_APP_DIR}/assets ${name}
    DEPENDS ${QUORBIT_SCREENS_SOURCES}/${name}.py ${QUORBIT_SCREENS_COMMON}
    COMMENT "Screen document ${file}" VERBATIM)
  list(APPEND QUORBIT_ASSET_OUTPUTS ${out})
endforeach()
