# Install rules and the Debian package (CPack DEB).
#
# Installed layout, under the prefix:
#   bin/quenvale             the start-up (packaging/quenvale.in): gives the
#                            user a program folder of their own, starts the
#                            shell host, runs the program, stops the host
#   bin/quenvale-autostart   writes or removes the session autostart entry
#   bin/wpshost              link to lib/quenvale/wpshost
#   bin/tolvane, bin/prfedit, bin/quenvalectl
#   lib/quenvale/            the program and the shell host, the layer's
#                            library, QUENHOOK, VINTREL and QUENVALE.HLP, side
#                            by side as in the build's bin folder: programs
#                            find the libraries by a run path of $ORIGIN,
#                            and the module and help searches look beside
#                            the program's file
#   share/applications/quenvale.desktop (the menu entry) and
#                            quenvale-program.desktop (hidden: names the
#                            program's file, for KWin to grant it KDE's
#                            window list), share/icons/hicolor/32x32/apps/,
#   share/man/man1/, share/doc/quenvale/,
#   share/gnome-shell/extensions/quenvale@quenvale.org/ (gnome-extension/)
#
# Only what runs is installed: no tests, benchmarks or build tools.
include(GNUInstallDirs)

set(QV_PKGLIBDIR lib/quenvale)
set(QV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QV_STAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QV_STAGE_DIR})

# Programs and modules.
set_target_properties(quenvale wpshost os2 quenhook vintrel PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(tolvane prfedit quenvalectl PROPERTIES INSTALL_RPATH "$ORIGIN/../${QV_PKGLIBDIR}")
install(TARGETS quenvale wpshost RUNTIME DESTINATION ${QV_PKGLIBDIR})
install(TARGETS os2 quenhook vintrel LIBRARY DESTINATION ${QV_PKGLIBDIR})
install(TARGETS tolvane prfedit quenvalectl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/QUENVALE.HLP DESTINATION ${QV_PKGLIBDIR})

# The start-up and the autostart helper; the shell host under its own name.
configure_file(${QV_PACKAGING_DIR}/quenvale.in ${QV_STAGE_DIR}/quenvale @ONLY)
install(PROGRAMS ${QV_STAGE_DIR}/quenvale ${QV_PACKAGING_DIR}/quenvale-autostart
        DESTINATION ${CMAKE_INSTALL_BINDIR})
file(CREATE_LINK ../${QV_PKGLIBDIR}/wpshost ${QV_STAGE_DIR}/wpshost SYMBOLIC)
install(FILES ${QV_STAGE_DIR}/wpshost DESTINATION ${CMAKE_INSTALL_BINDIR})

# The GNOME Shell extension (GNOME 43 and 44's entry point, as Debian 12
# ships GNOME 43), enabled by the user with gnome-extensions.
set(qv_extension ${PROJECT_SOURCE_DIR}/gnome-extension)
install(FILES ${qv_extension}/body.js ${qv_extension}/org.quenvale.Desktop1.xml ${qv_extension}/legacy/extension.js
              ${qv_extension}/legacy/metadata.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/quenvale@quenvale.org)

# Menu entry and icon (the program's own icon, turned into XPM).
install(FILES ${QV_PACKAGING_DIR}/quenvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# KWin grants its restricted interfaces to a client by the entry whose Exec
# is the client's own file, by absolute path: the menu entry names the
# start-up, so the program has a hidden entry of its own.
configure_file(${QV_PACKAGING_DIR}/quenvale-program.desktop.in ${QV_STAGE_DIR}/quenvale-program.desktop @ONLY)
install(FILES ${QV_STAGE_DIR}/quenvale-program.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(qv_icon ${QV_STAGE_DIR}/quenvale.xpm)
add_custom_command(
  OUTPUT ${qv_icon}
  COMMAND ${CMAKE_COMMAND} -DPIX=${PROJECT_SOURCE_DIR}/resources/quenvale.pix -DXPM=${qv_icon}
          -P ${QV_PACKAGING_DIR}/pix_to_xpm.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/quenvale.pix ${QV_PACKAGING_DIR}/pix_to_xpm.cmake
  COMMENT "Making the menu icon"
  VERBATIM)
install(FILES ${qv_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

# Manual pages and the changelog, compressed as Debian keeps them.
set(qv_compressed ${qv_icon})
file(GLOB qv_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
foreach(page ${qv_man_pages} ${QV_PACKAGING_DIR}/changelog)
  get_filename_component(name ${page} NAME)
  set(out ${QV_STAGE_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${page} ${out}
    DEPENDS ${page}
    VERBATIM)
  list(APPEND qv_compressed ${out})
  if(page MATCHES "\\.1$")
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quenvale)
  endif()
endforeach()
install(FILES ${QV_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quenvale)
add_custom_target(quenvale_install_files ALL DEPENDS ${qv_compressed})

# What an install needs built, and nothing more: `--target installed`.
add_custom_target(installed)
add_dependencies(installed quenvale wpshost tolvane prfedit quenvalectl quenhook vintrel os2 quenvale_install_files)

# The Debian package: quenvale_VERSION_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quenvale developers")
# The licence; the package carries it in its copyright file (MIT).
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Quenvale developers <quenvale@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen corner and edge actions for the desktop")
# CPack puts the summary first and indents the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quenvale gives actions to the four corners and the four edge midpoints of
the screen: resting the pointer there, with a chosen combination of mouse
buttons and shift keys held, switches to the windows and opens the desktop
objects configured for that place. A settings notebook edits the actions.

The package holds the program, its Workplace Shell host and class library,
the registration tool, the profile tool and the personality layer they
run on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenvale.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${QV_PKGLIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-dejavu-core")
# SVG icons in folder views, and a font for Chinese, Japanese and Korean titles.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-common, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
