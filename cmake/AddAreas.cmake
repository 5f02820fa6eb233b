# Adds every folder below the current one that has a CMakeLists.txt of its own.
# Each area folder adds its sources to an existing target with target_sources(), so a
# new area needs no edit here.
#   ledrovo_add_areas([UNDER <folder>] [EXCLUDE <top folders...>])
# UNDER adds only the areas in that folder (the folder's own CMakeLists.txt included); EXCLUDE leaves out the
# named folders (and everything under them).
function(ledrovo_add_areas)
    cmake_parse_arguments(ARG "" "UNDER" "EXCLUDE" ${ARGN})
    set(base ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_UNDER)
        set(base ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_UNDER})
    endif()
    file(GLOB_RECURSE area_lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${base}/CMakeLists.txt
        ${base}/*/CMakeLists.txt)
    list(REMOVE_ITEM area_lists CMakeLists.txt)
    list(SORT area_lists)
    foreach(area_list IN LISTS area_lists)
        get_filename_component(area_dir ${area_list} DIRECTORY)
        string(REGEX REPLACE "/.*" "" top_folder ${area_dir})
        if(NOT top_folder IN_LIST ARG_EXCLUDE)
            add_subdirectory(${area_dir})
        endif()
    endforeach()
endfunction()
