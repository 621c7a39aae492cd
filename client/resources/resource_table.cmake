# brenmoor_add_resource_table(<target> NAMESPACE <ns> FUNCTION <fn> ENTRIES <path=file>...)
#
# Builds a static library <target> holding one generated function
#   std::span<const brenmoor::EmbeddedResource> <ns>::<fn>();
# whose entries are the given files, Brotli-compressed by pack_resources at build time.
function(brenmoor_add_resource_table target)
  cmake_parse_arguments(ARG "" "NAMESPACE;FUNCTION" "ENTRIES" ${ARGN})
  set(manifest_text "")
  set(files "")
  foreach(entry IN LISTS ARG_ENTRIES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} table_path)
    math(EXPR rest "${eq} + 1")
    string(SUBSTRING "${entry}" ${rest} -1 file)
    string(APPEND manifest_text "${table_path}\t${file}\n")
    list(APPEND files "${file}")
  endforeach()

  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${manifest_text}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND pack_resources ${manifest} ${output} ${ARG_NAMESPACE} ${ARG_FUNCTION}
    DEPENDS pack_resources ${manifest} ${files}
    COMMENT "Packing resource table ${target}"
    VERBATIM)
  add_library(${target} STATIC ${output})
  target_include_directories(${target} PRIVATE ${BRENMOOR_CLIENT_DIR})
endfunction()
