# The program's modules: Qt plug-ins of its own that the window loads on first use, so that its
# start loads none of what they need (the print module, the CAN bus module). Where they are
# installed, and where the program looks for them: the same place relative to the program, so that
# an installation may move as a whole. Windows keeps them beside the program, as it keeps Qt's
# libraries; macOS in the bundle's plug-in folder; other systems in a plug-in folder of the
# program's own under the library folder. A Debian package runs ldconfig for a shared object in
# lib/ or one folder below, which a module loaded by its path never needs.
include(GNUInstallDirs)
if(WIN32)
    set(KVX_MODULE_DIR ${CMAKE_INSTALL_BINDIR})
    set(kvx_module_from_program .)
elseif(APPLE)
    set(KVX_MODULE_DIR kvx-crc.app/Contents/PlugIns)
    set(kvx_module_from_program ../PlugIns)
else()
    set(KVX_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/kvx-crc/plugins)
    file(RELATIVE_PATH kvx_module_from_program
        ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/kvx-crc/plugins)
endif()

# A module: a Qt plug-in of one name on every system, "kvx-crc-NAME", without the "lib" of Unix
# libraries; macOS loads .dylib modules. The loading program is told its file name as
# KVX_<NAME>_MODULE_FILE and the modules' folder relative to it as KVX_MODULE_FROM_PROGRAM.
function(kvx_add_module target name class)
    qt_add_plugin(${target} SHARED CLASS_NAME ${class})
    if(APPLE)
        set(suffix .dylib)
    else()
        set(suffix ${CMAKE_SHARED_MODULE_SUFFIX})
    endif()
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME kvx-crc-${name} PREFIX "" SUFFIX ${suffix} AUTOMOC ON)
    install(TARGETS ${target} LIBRARY DESTINATION ${KVX_MODULE_DIR} COMPONENT window)
    string(TOUPPER ${name} upper)
    add_library(${target}_location INTERFACE)
    target_compile_definitions(${target}_location INTERFACE
        KVX_MODULE_FROM_PROGRAM="${kvx_module_from_program}"
        KVX_${upper}_MODULE_FILE="$<TARGET_FILE_NAME:${target}>")
endfunction()

# In the build tree a program finds a module beside itself: a copy, renewed whenever the module is
# built again.
function(kvx_module_beside program module)
    add_custom_target(${program}_${module}
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${program}>
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}>
            $<TARGET_FILE_DIR:${program}>
        DEPENDS ${module}
        VERBATIM)
    add_dependencies(${program} ${program}_${module})
endfunction()

# Every module a window program may load, beside it.
function(kvx_modules_beside program)
    kvx_module_beside(${program} kvx_print)
    kvx_module_beside(${program} kvx_canbus_module)
endfunction()
