# Runs skyraid headless with --report and --screenshot into folders that do not exist yet: both
# files are written. A file standing where a folder must be stops the run at once, with the flag
# and the folder named.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(report ${WORK}/reports/new/r.json)
set(shot ${WORK}/shots/new/s.png)
execute_process(
  COMMAND ${SKYRAID} --headless --frames 5 --data-dir ${WORK}/data --report ${report} --screenshot ${shot}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyraid exited with ${rc}:\n${out}")
endif()
foreach(made ${report} ${shot})
  if(NOT EXISTS ${made})
    message(FATAL_ERROR "skyraid did not write ${made}:\n${out}")
  endif()
endforeach()

file(WRITE ${WORK}/plain "a file, not a folder")
foreach(flag --report --screenshot)
  execute_process(
    COMMAND ${SKYRAID} --headless --frames 5 --data-dir ${WORK}/data ${flag} ${WORK}/plain/out
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "skyraid ${flag} ${WORK}/plain/out succeeded though ${WORK}/plain is a file")
  endif()
  string(FIND "${out}" "${flag} ${WORK}/plain/out: cannot create the folder '${WORK}/plain'" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "skyraid ${flag} did not name the folder:\n${out}")
  endif()
endforeach()
