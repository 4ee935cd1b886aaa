# genjob must refuse the job: exit code 2 and no output file.
file(REMOVE ${OUT})
execute_process(COMMAND ${GENJOB} ${JOB} ${OUT} RESULT_VARIABLE result ERROR_VARIABLE message)
if(NOT result EQUAL 2 OR EXISTS ${OUT})
  message(FATAL_ERROR "expected a refusal (2) without output, got ${result}: ${message}")
endif()
