# Draws every picture with tools/make_pictures.py into a fresh folder and checks that the committed
# ones (ui/pictures/, packaging/icons/) are exactly what the script draws.
set(drawn ${WORK}/pictures)
file(REMOVE_RECURSE ${drawn})
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/make_pictures.py --out ${drawn}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_pictures.py failed (${status}): ${err}")
endif()
file(GLOB committed ${SOURCE}/ui/pictures/*.png ${SOURCE}/packaging/icons/*.png)
list(LENGTH committed count)
file(GLOB made ${drawn}/*.png)
list(LENGTH made made_count)
if(NOT count EQUAL made_count)
    message(FATAL_ERROR "the script draws ${made_count} pictures, ${count} are committed")
endif()
foreach(picture IN LISTS committed)
    get_filename_component(name ${picture} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${picture} ${drawn}/${name}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${picture} is not what tools/make_pictures.py draws; run it again")
    endif()
endforeach()
