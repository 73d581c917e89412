# Compiles a one-line file that includes HEADER with the include folders of a target and
# checks the outcome: EXPECT=fail wants the compile stopped by the fence (the header not
# found, or a fence stub), EXPECT=pass wants it to compile.
#   -DCXX=compiler -DINCLUDES=dir|dir|... -DHEADER=kite/Director.h -DEXPECT=fail|pass -DWORK=dir
string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags)
foreach(folder IN LISTS folders)
  if(folder)
    list(APPEND flags -I${folder})
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(probe ${WORK}/${stem}.cpp)
file(WRITE ${probe} "#include <${HEADER}>\n")
execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only ${flags} ${probe}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(EXPECT STREQUAL "pass")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "<${HEADER}> should compile here but does not:\n${err}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "<${HEADER}> compiled: the include fence lets it through")
endif()
# Only the fence may be the reason: a missing header or a stub's #error, nothing else.
if(NOT err MATCHES "${HEADER}: No such file or directory" AND NOT err MATCHES "outside this target's include fence")
  message(FATAL_ERROR "<${HEADER}> failed for another reason than the fence:\n${err}")
endif()
