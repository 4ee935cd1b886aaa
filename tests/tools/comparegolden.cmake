# Runs genjob on one job file and compares its output with the expected file byte for byte.
#   cmake -DGENJOB=... -DJOB=... -DEXPECTED=... -DOUT=... [-DBLOCKS=ON] [-DARGS_FILE=...]
#         -P comparegolden.cmake
# ARGS_FILE, when it exists, holds further genjob options separated by blanks.
set(args)
if(BLOCKS)
  list(APPEND args --blocks)
endif()
if(ARGS_FILE AND EXISTS ${ARGS_FILE})
  file(READ ${ARGS_FILE} extra)
  string(STRIP "${extra}" extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
  list(APPEND args ${extra})
endif()
execute_process(COMMAND ${GENJOB} ${args} ${JOB} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "genjob failed (${result}) on ${JOB}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  file(READ ${OUT} actual)
  file(READ ${EXPECTED} expected)
  message(FATAL_ERROR "${JOB}: output differs\n actual:   ${actual}\n expected: ${expected}")
endif()
