# Photographs the window's tabs under Xvfb with kvx-screenshot, and writes the three kinds of
# commissioning record, as tools/screenshot.sh does; checks that the pictures of the window and of
# every record page in docs/ are what it shows now, byte for byte. The fonts are the
# photographer's own, so neither the machine's other fonts nor its user's font settings change a
# pixel.
set(shots ${WORK}/screenshots)
file(REMOVE_RECURSE ${shots})
file(MAKE_DIRECTORY ${shots})
# The example file after a change of SRDO 1's second COB-ID: its signature no longer fits.
execute_process(COMMAND sed "s/ParameterValue=0x102\\r/ParameterValue=0x104\\r/"
    ${SOURCE}/tests/data/kvx-node5.dcf OUTPUT_FILE ${shots}/axis2.dcf)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb
        FONTCONFIG_FILE=${SOURCE}/tools/screenshot/fonts.conf ${SCREENSHOT} ${shots}
        ${shots}/axis2.dcf ${SOURCE}/tests/data/kvx-node5.dcf ${SOURCE}/tests/data/network
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kvx-screenshot failed (${status}): ${err}")
endif()
# The pictures tools/screenshot.sh copies into docs/, by the names kvx-screenshot gives them.
foreach(pair "en-tab0;screenshot" "de-tab3;screenshot-de" "en-tab4;screenshot-options"
        "de-tab4;screenshot-options-de")
    list(GET pair 0 shot)
    list(GET pair 1 picture)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        ${shots}/${shot}.png ${SOURCE}/docs/${picture}.png RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "docs/${picture}.png is not what the window shows (${shots}/${shot}.png)")
    endif()
endforeach()
# Every page of each record, drawn as tools/screenshot.sh draws it.
foreach(record record-valid record-not-valid record-network)
    execute_process(COMMAND pdftoppm -png -r 50 ${shots}/${record}.pdf ${shots}/${record}
        RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "pdftoppm failed on ${record}.pdf (${status}): ${err}")
    endif()
    file(GLOB drawn RELATIVE ${shots} ${shots}/${record}-*.png)
    file(GLOB committed RELATIVE ${SOURCE}/docs ${SOURCE}/docs/${record}-*.png)
    if(NOT drawn STREQUAL committed)
        message(FATAL_ERROR "${record} has the pages ${drawn}; docs/ pictures ${committed}")
    endif()
    foreach(page IN LISTS drawn)
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${shots}/${page}
            ${SOURCE}/docs/${page} RESULT_VARIABLE differs)
        if(differs)
            message(FATAL_ERROR "docs/${page} is not what the record shows (${shots}/${page})")
        endif()
    endforeach()
endforeach()
