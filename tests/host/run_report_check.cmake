# Runs skyraid headless twice with one seed and checks the report: it exists, has the
# keys every run writes, and equal runs give equal reports.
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
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs with one seed differ:\n${a}\n${b}")
endif()
