# Runs PROGRAM with the ;-list ARGS and checks its exit status and its output against regexes.
execute_process(COMMAND ${PROGRAM} ${ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED EXPECTED_STDOUT AND NOT out MATCHES "${EXPECTED_STDOUT}")
    message(FATAL_ERROR "stdout does not match ${EXPECTED_STDOUT}:\n${out}")
endif()
if(DEFINED EXPECTED_STDERR AND NOT err MATCHES "${EXPECTED_STDERR}")
    message(FATAL_ERROR "stderr does not match ${EXPECTED_STDERR}:\n${err}")
endif()
