# kvx-crc --record where no window system can be reached: the record of a right file (or network)
# is written and reads back as SHOWS says, a file's valid record where it says nothing (exit 0); a
# missing file says why in one line (exit 2). NAME names the record, so that cases may run side by
# side; OPTIONS go before -o.
set(pdf ${WORK}/${NAME}.pdf)
file(REMOVE ${pdf})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
        ${PROGRAM} --record ${DCF} ${OPTIONS} -o ${pdf}
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}, expected 0\nstderr: ${err}")
endif()
execute_process(COMMAND pdftotext ${pdf} - OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT DEFINED SHOWS)
    set(SHOWS "Commissioning record.*All signatures right")
endif()
if(NOT status EQUAL 0 OR NOT text MATCHES "${SHOWS}")
    message(FATAL_ERROR "the record reads:\n${text}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        ${PROGRAM} --record ${WORK}/missing.dcf -o ${pdf}
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 2 OR NOT err MATCHES "^kvx-crc: [^\n]*missing.dcf[^\n]*there is no such file\n$")
    message(FATAL_ERROR "exit status ${status}, stderr: ${err}")
endif()
