# Unity build: each folder's sources of a target are compiled as one translation unit. The heavy
# templates (asio and RESTinio, nlohmann-json, SOCI, Qt) are then instantiated and emitted once a
# folder instead of once a file, which more than halves a from-scratch build.
#
# Grouping by folder keeps the batches stable: adding a file to one area never moves files of
# another area into a new batch. Names at file scope (anonymous namespaces included) must
# therefore be unique within a folder; a helper two files of a folder need belongs in a shared
# header of that folder.
#
# Set BRENMOOR_UNITY=OFF to compile file by file (to check that each file includes what it uses).
option(BRENMOOR_UNITY "Compile each folder's sources of a target as one unit" ON)
if(BRENMOOR_UNITY)
  set(CMAKE_UNITY_BUILD ON)
endif()

# Every target declared in `dir` and the folders beneath it.
function(brenmoor_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    brenmoor_targets_under(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once, after every target is declared.
function(brenmoor_group_unity_sources_by_folder)
  if(NOT BRENMOOR_UNITY)
    return()
  endif()
  brenmoor_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(type ${target} TYPE)
    get_target_property(mode ${target} UNITY_BUILD_MODE)
    if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR mode)
      continue()  # a target that chose its batches itself keeps them
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      get_filename_component(folder ${path} DIRECTORY)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
      string(MAKE_C_IDENTIFIER "${folder}" group)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
