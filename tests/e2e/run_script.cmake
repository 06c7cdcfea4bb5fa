# Runs one automation script on a fresh storage folder; the script's own expectations decide.
# A line "# options: ..." in the script adds program options (e.g. a content server). When a
# file NAME.restart sits next to NAME.qs, the program is started a second time on the same
# storage folder with that script (a second start of the app). A folder NAME.storage next to the
# script is copied in as the storage folder before the first start (a record left by an earlier
# run). A line "# devices: A B ..." runs the whole thing once per device profile, each in a
# folder of its own named after the device (its screenshots stay there).
#
# Screenshots: once tests/e2e/references exists, the screenshots a script takes are compared with
# the stored references of that script (REFERENCES, tools/shots: reduced copies, a tolerance for
# the renderer's rounding); a screen that changes, a screenshot without a reference and a
# reference without a screenshot fail the test. With QUORBIT_UPDATE_SHOTS=1 in the environment
# the screenshots become the script's references instead (`make e2e-references`).
file(STRINGS ${SCRIPT} option_lines REGEX "^# options: ")
set(extra "")
foreach(l ${option_lines})
  string(REGEX REPLACE "^# options: " "" o "${l}")
  separate_arguments(o UNIX_COMMAND "${o}")
  list(APPEND extra ${o})
endforeach()
file(STRINGS ${SCRIPT} device_lines REGEX "^# devices: ")
set(devices "")
foreach(l ${device_lines})
  string(REGEX REPLACE "^# devices: " "" d "${l}")
  separate_arguments(d UNIX_COMMAND "${d}")
  list(APPEND devices ${d})
endforeach()
string(REGEX REPLACE "\\.qs$" ".restart" RESTART ${SCRIPT})
string(REGEX REPLACE "\\.qs$" ".storage" SEED ${SCRIPT})
set(runs ${SCRIPT})
if(EXISTS ${RESTART})
  list(APPEND runs ${RESTART})
endif()
file(REMOVE_RECURSE ${WORK})
if(devices STREQUAL "")
  set(devices "-")
endif()
foreach(device ${devices})
  if(device STREQUAL "-")
    set(dir ${WORK})
    set(device_option "")
  else()
    set(dir ${WORK}/${device})
    set(device_option --device ${device})
  endif()
  file(MAKE_DIRECTORY ${dir}/storage)
  if(IS_DIRECTORY ${SEED})
    file(COPY ${SEED}/ DESTINATION ${dir}/storage)
  endif()
  foreach(s ${runs})
    execute_process(
      COMMAND ${QUORBIT} --headless --storage ${dir}/storage --seed 1 ${device_option} ${extra} --script ${s}
      WORKING_DIRECTORY ${dir}
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "script ${s} (${device}) exited with ${rc}")
    endif()
  endforeach()
endforeach()

if(DEFINED SHOTS AND DEFINED REFERENCES)
  get_filename_component(references_root ${REFERENCES} DIRECTORY)
  if("$ENV{QUORBIT_UPDATE_SHOTS}" STREQUAL "1")
    execute_process(COMMAND ${SHOTS} store ${REFERENCES} ${WORK} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the screenshots of ${SCRIPT} could not be stored as its references")
    endif()
    file(GLOB_RECURSE stored ${REFERENCES}/*.png)
    if(NOT stored)
      file(REMOVE_RECURSE ${REFERENCES}) # a script without screenshots keeps no folder
    endif()
  elseif(IS_DIRECTORY ${references_root})
    execute_process(COMMAND ${SHOTS} compare ${REFERENCES} ${WORK} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the screenshots of ${SCRIPT} differ from their references "
                          "(after an intended change: make e2e-references)")
    endif()
  endif()
endif()
