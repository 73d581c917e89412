# Runs skyraid headless twice with one seed and checks the report: it exists, has the
# keys every run writes and the loaded content, and equal runs give equal reports.
foreach(run a b)
  execute_process(
    COMMAND ${SKYRAID} --headless --frames 120 --seed 5 --data-dir ${WORK}/data-${run} --report ${WORK}/r-${run}.json
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "skyraid exited with ${rc}")
  endif()
endforeach()
file(READ ${WORK}/r-a.json a)
file(READ ${WORK}/r-b.json b)
string(JSON frames GET "${a}" frames)
string(JSON scene GET "${a}" scene)
string(JSON seed GET "${a}" seed)
if(NOT frames EQUAL 120 OR NOT seed EQUAL 5 OR scene STREQUAL "")
  message(FATAL_ERROR "unexpected report: ${a}")
endif()
# The game loads the real content at launch and reports it.
string(JSON tables LENGTH "${a}" config_records)
string(JSON quests GET "${a}" config_records Quest)
string(JSON lives GET "${a}" profile life)
if(tables LESS 25 OR NOT quests EQUAL 45 OR lives STREQUAL "")
  message(FATAL_ERROR "the report lacks the loaded content: ${a}")
endif()
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs with one seed differ:\n${a}\n${b}")
endif()
