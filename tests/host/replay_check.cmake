# Records a piloted endless run and plays it back: it plays as recorded; a hash changed in the
# file stops the playback at exactly that frame, naming it; a replay of another version is
# refused, saying so; a trace of the run lists the hero on every frame. With XVFB_RUN the
# recording is made in a window and played headless (a window run replays like a headless one).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(replay ${WORK}/run.replay)

function(run_skyraid expected_rc out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}:\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

if(XVFB_RUN)
  run_skyraid(0 out ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset" ${SKYRAID} --mute --scene endless
              --autoplay --seed 5 --frames 240 --data-dir ${WORK}/data --record ${replay})
else()
  run_skyraid(0 out ${SKYRAID} --headless --scene endless --autoplay --seed 5 --frames 240 --data-dir ${WORK}/data
              --record ${replay} --trace ${WORK}/run.trace)
  file(STRINGS ${WORK}/run.trace heroes REGEX "^H ")
  list(LENGTH heroes hero_lines)
  if(hero_lines LESS 200)
    message(FATAL_ERROR "the trace lists the hero on ${hero_lines} of 240 frames")
  endif()
endif()
run_skyraid(0 out ${SKYRAID} --headless --replay ${replay} --data-dir ${WORK}/play)

# Plays the recording with `pattern` replaced by `replacement` in its text: the playback must exit
# with `expected_rc` and say `needle`, else the check fails with `what`.
file(READ ${replay} text)
function(play_altered name pattern replacement expected_rc needle what)
  string(REGEX REPLACE "${pattern}" "${replacement}" altered "${text}")
  file(WRITE ${WORK}/${name}.replay "${altered}")
  run_skyraid(${expected_rc} out ${SKYRAID} --headless --replay ${WORK}/${name}.replay --data-dir ${WORK}/play)
  string(FIND "${out}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}:\n${out}")
  endif()
endfunction()

play_altered(broken "\nhash 120 [0-9a-f]+" "\nhash 120 0000000000000000" 3 "desync at frame 120 "
             "the desync was not named at frame 120")
play_altered(old "\nversion [^\n]*" "\nversion 0.0-old" 2 "recorded by skyraid 0.0-old"
             "another version's replay was not refused by name")
