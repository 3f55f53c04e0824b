# Resources and help libraries, compiled at build time by the layer's tools.
#
# qv_add_resources(<target> <script.rc> [HEADERS header...])
#   Compiles the script with qvrc and links the image into <target>, where
#   the layer finds it at run time (an executable or a shared library). The
#   script sees the #define names of the layer's public headers and of the
#   HEADERS given; #include "x.h" in the script works as well. A module has
#   one script (which may #include others).
#
# qv_add_help(<target> <source> <library name>)
#   Compiles an IPF-like help source with qvhc into <library name> beside
#   <target>'s program in the build's bin folder, where the help manager
#   looks for it.

set(QV_LAYER_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/include)

function(qv_add_resources target script)
  cmake_parse_arguments(R "" "" "HEADERS" ${ARGN})
  get_target_property(existing ${target} QV_RESOURCE_SCRIPT)
  if(existing)
    message(FATAL_ERROR "${target} already has the resource script ${existing}; #include ${script} from it instead")
  endif()
  set_target_properties(${target} PROPERTIES QV_RESOURCE_SCRIPT ${script})
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(layer_include ${QV_LAYER_INCLUDE_DIR} ABSOLUTE)
  file(GLOB layer_headers CONFIGURE_DEPENDS ${layer_include}/os2/*.h)
  list(SORT layer_headers)
  set(header_args)
  set(header_paths)
  foreach(header ${layer_headers} ${R_HEADERS})
    get_filename_component(header_path ${header} ABSOLUTE)
    list(APPEND header_args --header ${header_path})
    list(APPEND header_paths ${header_path})
  endforeach()

  get_filename_component(script_name ${script} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND qvrc -I ${layer_include} -I ${CMAKE_CURRENT_SOURCE_DIR} ${header_args}
            --cpp ${source} --depfile ${source}.d ${script_path}
    DEPENDS qvrc ${script_path} ${header_paths}
    DEPFILE ${source}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})

  # An executable exports nothing by default; the image's symbol alone is
  # exported so that dlsym finds it.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=qv_resource_image")
  endif()
endfunction()

function(qv_add_help target source library)
  get_filename_component(source_path ${source} ABSOLUTE)
  get_target_property(bin_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT bin_dir)
    set(bin_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
  if(NOT bin_dir)
    set(bin_dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(output ${bin_dir}/${library})
  add_custom_command(
    OUTPUT ${output}
    COMMAND qvhc -o ${output} ${source_path}
    DEPENDS qvhc ${source_path}
    COMMENT "Compiling help ${library}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${target}_${library}" help_target)
  add_custom_target(${help_target} DEPENDS ${output})
  add_dependencies(${target} ${help_target})
endfunction()
