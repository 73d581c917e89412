# Plays the committed replay REPLAY headless: a change that alters the game fails here with the
# first frame whose state differs (tools/replays/record_all records them anew when it means to).
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SKYRAID} --headless --replay ${REPLAY} --data-dir ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${REPLAY} no longer plays (exit ${rc}); if the change means to alter the game, "
                      "run tools/replays/record_all:\n${out}")
endif()
file(GLOB left ${WORK}/*)
if(left)
  message(FATAL_ERROR "the replay's profile folder was left behind: ${left}")
endif()
