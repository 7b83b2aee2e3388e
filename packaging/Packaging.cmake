# Installation of the programs and the Debian package.
include(GNUInstallDirs)

set(KVX_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

# Two packages from one build: "cli" is kvx-crc-cli without Qt, "window" is kvx-crc. Every
# install() rule names one of them.
set(KVX_PACKAGE_NAME_cli kvx-crc-cli)
set(KVX_PACKAGE_NAME_window kvx-crc)

# Debian ships manual pages and changelogs gzipped; -n keeps the name and time out, so rebuilds
# give the same bytes. The file lies in the build tree, and its .gz is made beside it; without
# gzip the file is installed as it is.
find_program(GZIP_PROGRAM gzip)
function(kvx_install_gzipped file destination component)
    get_filename_component(name ${file} NAME)
    if(GZIP_PROGRAM)
        add_custom_command(OUTPUT ${file}.gz
            COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${file}
            MAIN_DEPENDENCY ${file}
            VERBATIM)
        add_custom_target(${component}-${name}-gz ALL DEPENDS ${file}.gz)
        set(file ${file}.gz)
    endif()
    install(FILES ${file} DESTINATION ${destination} COMPONENT ${component})
endfunction()

# One entry of the manual page's option list from a row of cli/CommandLineOptions.def: the
# option in bold, its value in italics, then its text.
function(kvx_manual_option row out)
    string(REGEX MATCH "^KVX_OPTION\\([A-Za-z]+, \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\", \"(.*)\"\\)$"
        matched "${row}")
    if(NOT matched)
        message(FATAL_ERROR "CommandLineOptions.def: cannot read ${row}")
    endif()
    set(spelling "${CMAKE_MATCH_1}")
    set(short "${CMAKE_MATCH_2}")
    set(value "${CMAKE_MATCH_3}")
    set(text "${CMAKE_MATCH_4}")
    string(REPLACE "\\\"" "\"" text "${text}")
    string(REPLACE "\\" "\\e" text "${text}")
    set(heading ".B ${spelling}")
    if(NOT short STREQUAL "")
        set(heading ".BR ${short} \", \" ${spelling}")
    elseif(NOT value STREQUAL "")
        set(heading ".BI ${spelling} \" ${value}\"")
    endif()
    string(REPLACE "-" "\\-" entry ".TP\n${heading}\n${text}.\n")
    set(${out} "${entry}" PARENT_SCOPE)
endfunction()

# The option list of kvx-crc-cli's manual page, from the table its parser and help read.
function(kvx_manual_options out)
    set(options_table ${PROJECT_SOURCE_DIR}/cli/CommandLineOptions.def)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${options_table})
    file(READ ${options_table} table)
    # A list would split the rows at their semicolons.
    string(REPLACE ";" "<semicolon>" table "${table}")
    string(REGEX MATCHALL "\nKVX_OPTION\\([^\n]*" rows "${table}")
    set(entries "")
    foreach(row IN LISTS rows)
        string(STRIP "${row}" row)
        kvx_manual_option("${row}" entry)
        string(APPEND entries "${entry}")
    endforeach()
    string(REPLACE "<semicolon>" ";" entries "${entries}")
    string(STRIP "${entries}" entries)
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# kvx-crc-cli's manual page takes its option list from the program's table of options.
kvx_manual_options(KVX_CLI_OPTIONS)

# The manual pages take the version from the project so the two never disagree.
function(kvx_install_manual_page page component)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${page}
        ${KVX_PACKAGING_BINARY_DIR}/${page} @ONLY)
    kvx_install_gzipped(${KVX_PACKAGING_BINARY_DIR}/${page} ${CMAKE_INSTALL_MANDIR}/man1
        ${component})
endfunction()

# What Debian wants in every package's documentation folder: the licence and the changelog.
function(kvx_install_package_documents component)
    set(folder ${CMAKE_INSTALL_DATADIR}/doc/${KVX_PACKAGE_NAME_${component}})
    install(FILES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/copyright DESTINATION ${folder}
        COMPONENT ${component})
    # Each package gzips its own copy, so the two build rules never write the same file.
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/changelog
        ${KVX_PACKAGING_BINARY_DIR}/${component}/changelog COPYONLY)
    kvx_install_gzipped(${KVX_PACKAGING_BINARY_DIR}/${component}/changelog ${folder} ${component})
endfunction()

if(UNIX)
    kvx_install_manual_page(kvx-crc-cli.1 cli)
    kvx_install_package_documents(cli)
    # Tab completion in bash, under the program's name: bash-completion loads it from there the
    # first time the program's arguments are completed.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/kvx-crc-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kvx-crc-cli
        COMPONENT cli)
else()
    # The Windows archive carries the manual page as text (tools/windows/build-cli.sh).
    configure_file(${CMAKE_CURRENT_LIST_DIR}/kvx-crc-cli.1 ${KVX_PACKAGING_BINARY_DIR}/kvx-crc-cli.1
        @ONLY)
endif()

if(KVX_BUILD_UI AND UNIX AND NOT APPLE)
    kvx_install_manual_page(kvx-crc.1 window)
    kvx_install_package_documents(window)
    # Menu entry, software-centre entry and icons for freedesktop.org desktops; the icon's name is
    # the one the entry asks for. 32 pixels is the window's own icon, the larger ones are drawn
    # from the same design by tools/make_pictures.py.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/kvx-crc.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
    # The file types the entry offers the window for: device configuration files (.dcf, .eds).
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/kvx-crc.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT window)
    # AppStream wants the file named after the component id inside it.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/example.ombrix.kvx_crc.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/pictures/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME kvx-crc.png COMPONENT window)
    # icons/<size>.png, as many sizes as the generator draws.
    file(GLOB kvx_theme_icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.png)
    foreach(icon IN LISTS kvx_theme_icons)
        get_filename_component(size ${icon} NAME_WE)
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
            RENAME kvx-crc.png COMPONENT window)
    endforeach()
endif()

# The values below reach CPack exactly as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME kvx-crc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ombrix GmbH")
set(CPACK_PACKAGE_CONTACT "Ombrix GmbH <support@ombrix.example>")
# CPackDeb sets a package-wide summary above each package's description unless it is CPack's own
# default; each description below starts with its package's synopsis instead.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_STRIP_FILES ON)
# Directories in the package must not take the group-writable umask of some build machines.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the checkout's sources, never build folders or the repository, go into a source package.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/\\.cache/")

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(KVX_BUILD_UI)
    list(APPEND CPACK_COMPONENTS_ALL window)
endif()
# <package>_<version>_<architecture>.deb, as Debian names its files.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Both packages come from one source, as the changelog they share says.
set(CPACK_DEBIAN_PACKAGE_SOURCE kvx-crc)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the Qt and C++ runtime libraries from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${KVX_PACKAGE_NAME_cli})
# Debian shows the description as written: the first line is the synopsis, the rest is wrapped.
set(CPACK_DEBIAN_CLI_DESCRIPTION [[
CANopen Safety signatures of the KVX sensor, on the command line
Computes the 16-bit signatures (CRC-16/XMODEM) that the Ombrix KVX position
and speed sensor expects for its CANopen Safety configuration: SRDO 1 and
SRDO 2 (object 13FFh) and the safety position and speed configuration
(object 61FFh), from the values to be configured.
.
kvx-crc-cli gives scripts the same signatures with the same rules as the
window in the package kvx-crc, one at a time or as JSON Lines, and needs no
window system.]])

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${KVX_PACKAGE_NAME_window})
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [[
CANopen Safety signatures of the KVX sensor, in a window
Computes the 16-bit signatures (CRC-16/XMODEM) that the Ombrix KVX position
and speed sensor expects for its CANopen Safety configuration: SRDO 1 and
SRDO 2 (object 13FFh) and the safety position and speed configuration
(object 61FFh), from the values to be configured.
.
kvx-crc is the window, in German and English. It opens device configuration
files (DCF), checks their stored signatures and writes values and signatures
back. The same signatures on the command line are in the package kvx-crc-cli.]])
# Not linked, so dpkg-shlibdeps cannot find it: the window's font Arial resolves to its metric
# twin Liberation Sans. The platform plugin Qt loads on X11 comes with libqt6gui6.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS fonts-liberation)
# The software centre's entry offers both programs, so the command line comes along by default;
# Qt's translations give its own dialogs the German of a German window (English without them).
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "${KVX_PACKAGE_NAME_cli}, qt6-translations-l10n")
include(CPack)

# Builds both packages, checks them, installs them on this machine, tries both programs and removes
# them again.
if(KVX_BUILD_TESTS AND KVX_BUILD_UI AND UNIX AND NOT APPLE)
    add_test(NAME package.install
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/test-package.sh ${CMAKE_BINARY_DIR})
    # It changes what is installed system-wide, which no other test reads: they run the programs
    # of the build tree. So it runs beside them, and first, as the longest (the cost, in seconds,
    # orders a run without timings of an earlier one). 77 means one of the packages was installed
    # before and the test left it alone.
    set_tests_properties(package.install PROPERTIES
        COST 60 RESOURCE_LOCK system_packages TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
