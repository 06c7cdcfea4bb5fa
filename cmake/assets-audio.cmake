# Sounds and the audio event list, made from the text sources in assets/audio (docs/audio.md):
# one build step per sound (espeak-ng for voices, sox for effects and tunes, lame for mp3), so
# the build runs them in parallel and rebuilds only what changed; then the list, which takes the
# lip-sync digits each voice step measured.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORBIT_AUDIO_SOURCES ${PROJECT_SOURCE_DIR}/assets/audio)
set(QUORBIT_AUDIO_TOOL ${PROJECT_SOURCE_DIR}/tools/audio/make_audio.py)
set(QUORBIT_AUDIO_OUT ${QUORBIT_APP_DIR}/assets/glint/audio/game2)
set(QUORBIT_AUDIO_WORK ${CMAKE_BINARY_DIR}/audio-work)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${QUORBIT_AUDIO_SOURCES}/events.txt ${QUORBIT_AUDIO_SOURCES}/voices.txt ${QUORBIT_AUDIO_SOURCES}/recipes.txt
  ${QUORBIT_AUDIO_TOOL})

execute_process(
  COMMAND ${Python3_EXECUTABLE} ${QUORBIT_AUDIO_TOOL} outputs --sources ${QUORBIT_AUDIO_SOURCES}
  OUTPUT_VARIABLE quorbit_audio_sounds ERROR_VARIABLE quorbit_audio_error RESULT_VARIABLE quorbit_audio_rc)
if(NOT quorbit_audio_rc EQUAL 0)
  message(FATAL_ERROR "audio sources: ${quorbit_audio_error}")
endif()
foreach(tool espeak-ng sox lame)
  find_program(QUORBIT_${tool}_PROGRAM ${tool})
  if(NOT QUORBIT_${tool}_PROGRAM)
    message(FATAL_ERROR "${tool} is missing: run scripts/setup")
  endif()
endforeach()

string(REPLACE "\n" ";" quorbit_audio_sounds "${quorbit_audio_sounds}")
set(quorbit_audio_lips "")
foreach(line ${quorbit_audio_sounds})
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 kind)
  list(GET parts 1 name)
  if(kind STREQUAL "voice")
    set(src ${QUORBIT_AUDIO_SOURCES}/voices.txt)
  else()
    set(src ${QUORBIT_AUDIO_SOURCES}/recipes.txt)
  endif()
  set(mp3 ${QUORBIT_AUDIO_OUT}/audio/${name}.mp3)
  set(lips ${QUORBIT_AUDIO_WORK}/lips/${name}.lips)
  add_custom_command(OUTPUT ${mp3} ${lips}
    COMMAND ${Python3_EXECUTABLE} ${QUORBIT_AUDIO_TOOL} sound ${name} --sources ${QUORBIT_AUDIO_SOURCES}
            --out ${mp3} --lips ${lips} --work ${QUORBIT_AUDIO_WORK}/${name}
    DEPENDS ${src} ${QUORBIT_AUDIO_TOOL}
    COMMENT "Sound ${name}" VERBATIM)
  list(APPEND QUORBIT_ASSET_OUTPUTS ${mp3})
  list(APPEND quorbit_audio_lips ${lips})
endforeach()

set(quorbit_audio_list ${QUORBIT_AUDIO_OUT}/audio.xml)
add_custom_command(OUTPUT ${quorbit_audio_list}
  COMMAND ${Python3_EXECUTABLE} ${QUORBIT_AUDIO_TOOL} list --sources ${QUORBIT_AUDIO_SOURCES}
          --lips-dir ${QUORBIT_AUDIO_WORK}/lips --out ${quorbit_audio_list}
  DEPENDS ${QUORBIT_AUDIO_SOURCES}/events.txt ${QUORBIT_AUDIO_TOOL} ${quorbit_audio_lips}
  COMMENT "Audio event list" VERBATIM)
list(APPEND QUORBIT_ASSET_OUTPUTS ${quorbit_audio_list})
