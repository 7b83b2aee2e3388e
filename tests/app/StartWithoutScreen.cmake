# Starts PROGRAM where no window system can be reached and checks that it says so in one line and
# fails, instead of aborting. PLATFORM: the platform plugin to ask for, empty for the default.
if(PLATFORM)
    set(platform_setting QT_QPA_PLATFORM=${PLATFORM})
else()
    set(platform_setting --unset=QT_QPA_PLATFORM)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${platform_setting}
        ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1\nstderr: ${err}")
endif()
if(NOT err MATCHES "^kvx-crc: cannot open the window: ${EXPECTED}[^\n]*\"xvfb-run kvx-crc\"[^\n]*\n$")
    message(FATAL_ERROR "stderr is not the one expected line about ${EXPECTED}:\n${err}")
endif()
