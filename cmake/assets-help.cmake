# The command help overlay and the help movies of the maze game's commands, made from their
# Python sources in assets/screens (commandshelp.py, helpmovies.py, drawing with the maze's own
# art assets/mazes/mazeart.py) by tools/screens/make_screens.py (docs/maze.md).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORBIT_HELP_DEPENDS ${PROJECT_SOURCE_DIR}/tools/screens/make_screens.py ${PROJECT_SOURCE_DIR}/tools/screens/scrdocwriter.py
    ${PROJECT_SOURCE_DIR}/assets/screens/art.py ${PROJECT_SOURCE_DIR}/assets/mazes/mazeart.py)
foreach(pair "commandshelp:commandsHelp.scrdoc:commandshelp" "helpforward:helpforward.scrdoc:helpmovies"
             "helpturnleft:helpturnleft.scrdoc:helpmovies" "helpturnright:helpturnright.scrdoc:helpmovies"
             "helpeat:helpeat.scrdoc:helpmovies" "helpclimb:helpclimb.scrdoc:helpmovies" "helpdig:helpdig.scrdoc:helpmovies"
             "helpswim:helpswim.scrdoc:helpmovies" "helpheadlights:helpheadlights.scrdoc:helpmovies"
             "helpspecial:helpspecial.scrdoc:helpmovies")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  list(GET pair 2 module)
  set(out ${QUORBIT_APP_DIR}/assets/${file})
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/screens/make_screens.py
            --sources ${PROJECT_SOURCE_DIR}/assets/screens --out ${QUORBIT_APP_DIR}/assets ${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/screens/${module}.py ${QUORBIT_HELP_DEPENDS}
    COMMENT "Screen document ${file}" VERBATIM)
  list(APPEND QUORBIT_ASSET_OUTPUTS ${out})
endforeach()
