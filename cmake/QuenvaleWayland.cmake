# qv_wayland_protocol(TARGET XML): generates the client header and glue
# code of a Wayland protocol definition with wayland-scanner and adds them
# to TARGET, which must be made in the same folder (an OBJECT library
# serves a target made elsewhere); the header <NAME>-client-protocol.h
# (NAME: the XML's base name) is found through TARGET's include
# directories, which those linking it inherit.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client wayland-cursor xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
# KDE's protocol definitions: PLASMA_WAYLAND_PROTOCOLS_DIR.
find_package(PlasmaWaylandProtocols REQUIRED CONFIG)
# sd-bus, for the GNOME Shell extension on the session bus.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)

function(qv_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  set(header ${dir}/${name}-client-protocol.h)
  set(code ${dir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                     COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
                     COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
                     DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
