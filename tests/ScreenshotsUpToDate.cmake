# Photographs the window's tabs under Xvfb with kvx-screenshot, as tools/screenshot.sh does, and
# checks that the pictures of the window in docs/ are what it shows now, byte for byte. The fonts
# are the photographer's own, so neither the machine's other fonts nor its user's font settings
# change a pixel.
set(shots ${WORK}/screenshots)
file(REMOVE_RECURSE ${shots})
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb
        FONTCONFIG_FILE=${SOURCE}/tools/screenshot/fonts.conf ${SCREENSHOT} ${shots}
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
