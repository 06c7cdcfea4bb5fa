# Runs one automation script on a fresh storage folder; the script's own expectations decide.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/storage)
execute_process(
  COMMAND ${QUORBIT} --headless --storage ${WORK}/storage --seed 1 --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} exited with ${rc}")
endif()
