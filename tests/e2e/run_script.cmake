# Runs one automation script on a fresh storage folder; the script's own expectations decide.
# A line "# options: ..." in the script adds program options (e.g. a content server). When a
# folder NAME.storage sits next to NAME.qs, its contents are copied into the storage folder
# before the first start (a settings record of a child who has played further, say). When a
# file NAME.restart sits next to NAME.qs, the program is started a second time on the same
# storage folder with that script (a second start of the app).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/storage)
string(REGEX REPLACE "\\.qs$" ".storage" PRESET ${SCRIPT})
if(IS_DIRECTORY ${PRESET})
  file(COPY ${PRESET}/ DESTINATION ${WORK}/storage)
endif()
file(STRINGS ${SCRIPT} option_lines REGEX "^# options: ")
set(extra "")
foreach(l ${option_lines})
  string(REGEX REPLACE "^# options: " "" o "${l}")
  separate_arguments(o UNIX_COMMAND "${o}")
  list(APPEND extra ${o})
endforeach()
string(REGEX REPLACE "\\.qs$" ".restart" RESTART ${SCRIPT})
set(runs ${SCRIPT})
if(EXISTS ${RESTART})
  list(APPEND runs ${RESTART})
endif()
foreach(s ${runs})
  execute_process(
    COMMAND ${QUORBIT} --headless --storage ${WORK}/storage --seed 1 ${extra} --script ${s}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "script ${s} exited with ${rc}")
  endif()
endforeach()
