# Runs skyraid headless to a battle's end and checks the report: the pilot wins level 1 and
# the win screen shows; a hero that never moves loses level 6 on the lose screen.
function(expect_end name args scene outcome)
  execute_process(COMMAND ${SKYRAID} --headless ${args} --data-dir ${WORK}/data-${name} --report ${WORK}/${name}.json
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "skyraid ${args} exited with ${rc}")
  endif()
  file(READ ${WORK}/${name}.json json)
  string(JSON got_scene GET "${json}" scene)
  string(JSON got_outcome GET "${json}" outcome)
  if(NOT got_scene STREQUAL scene OR NOT got_outcome STREQUAL outcome)
    message(FATAL_ERROR "${args}: expected ${outcome} on ${scene}, got ${got_outcome} on ${got_scene}:\n${json}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
expect_end(won "--scene;battle:1;--autoplay;--seed;3;--frames;9000" WinLayer won)
expect_end(lost "--scene;battle:6;--seed;3;--frames;9000" LoseScene lost)

# --stop-after-play ends the won battle soon after the boss's death (not at the frame budget), and
# the report's objects say when the boss came and what the counters were when play ended.
expect_end(stopped "--scene;battle:1;--autoplay;--seed;3;--frames;30000;--stop-after-play;900" WinLayer won)
file(READ ${WORK}/stopped.json json)
string(JSON frames GET "${json}" frames)
string(JSON play GET "${json}" objects frames_of_play)
string(JSON boss GET "${json}" objects B first_frame)
string(JSON kills GET "${json}" objects at_end_of_play kills)
math(EXPR expected "${play} + 901")
if(NOT frames EQUAL expected OR boss LESS 60 OR boss GREATER play OR kills LESS 1)
  message(FATAL_ERROR "--stop-after-play 900: frames ${frames} (play ${play}), boss at ${boss}, kills ${kills}:\n${json}")
endif()
