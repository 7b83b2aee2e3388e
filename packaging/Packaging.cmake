# Installation of the programs and the Debian package.
include(GNUInstallDirs)

set(KVX_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

# The manual page takes the version from the project so the two never disagree; it is gzipped as
# Debian ships manual pages (-n keeps the name and time out, so rebuilds give the same bytes).
if(UNIX)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/kvx-crc-cli.1
        ${KVX_PACKAGING_BINARY_DIR}/kvx-crc-cli.1 @ONLY)
    set(kvx_man_page ${KVX_PACKAGING_BINARY_DIR}/kvx-crc-cli.1)
    find_program(GZIP_PROGRAM gzip)
    if(GZIP_PROGRAM)
        add_custom_command(OUTPUT ${kvx_man_page}.gz
            COMMAND ${GZIP_PROGRAM} -9 -n -f -k kvx-crc-cli.1
            MAIN_DEPENDENCY ${kvx_man_page}
            WORKING_DIRECTORY ${KVX_PACKAGING_BINARY_DIR}
            VERBATIM)
        add_custom_target(kvx-crc-cli-man ALL DEPENDS ${kvx_man_page}.gz)
        set(kvx_man_page ${kvx_man_page}.gz)
    endif()
    install(FILES ${kvx_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Menu entry and icon for freedesktop.org desktops; the icon's name is the one the entry asks for.
if(KVX_BUILD_UI AND UNIX AND NOT APPLE)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/kvx-crc.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/pictures/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME kvx-crc.png)
endif()

# The values below reach CPack exactly as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME kvx-crc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ombrix GmbH")
set(CPACK_PACKAGE_CONTACT "Ombrix GmbH <support@ombrix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the description as written, so its lines are wrapped here.
set(CPACK_PACKAGE_DESCRIPTION [[
Computes the 16-bit signatures (CRC-16/XMODEM) that the Ombrix KVX position
and speed sensor expects for its CANopen Safety configuration: SRDO 1 and
SRDO 2 (object 13FFh) and the safety position and speed configuration
(object 61FFh), from the values to be configured.
.
kvx-crc is the window, in German and English; kvx-crc-cli gives scripts the
same signatures with the same rules, one at a time or as JSON Lines.]])
set(CPACK_STRIP_FILES ON)
# Directories in the package must not take the group-writable umask of some build machines.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the checkout's sources, never build folders or the repository, go into a source package.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/\\.cache/")

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the Qt and C++ runtime libraries from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KVX_BUILD_UI)
    # Neither is linked, so dpkg-shlibdeps cannot find them: Qt loads its platform plugin at run
    # time, and the window's font Arial resolves to its metric twin Liberation Sans.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
endif()
include(CPack)

# Builds the package, installs it on this machine, tries both programs and removes it again.
if(KVX_BUILD_TESTS AND KVX_BUILD_UI AND UNIX AND NOT APPLE)
    add_test(NAME package.install
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/test-package.sh ${CMAKE_BINARY_DIR})
    # It changes what is installed system-wide, so nothing else may run beside it; 77 means
    # kvx-crc was installed before and the test left it alone.
    set_tests_properties(package.install PROPERTIES
        RUN_SERIAL TRUE TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
