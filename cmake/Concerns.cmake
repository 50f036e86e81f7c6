# A module made of concerns: each subfolder with a CMakeLists.txt is one
# concern, built as the static library <module>_<concern>; the module itself is
# an interface library that brings all of them.
function(add_module_of_concerns module)
  add_library(${module} INTERFACE)
  file(GLOB concern_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(concern_list IN LISTS concern_lists)
    get_filename_component(concern ${concern_list} DIRECTORY)
    add_subdirectory(${concern})
    target_link_libraries(${module} INTERFACE ${module}_${concern})
  endforeach()
endfunction()

# Test folders mirror the concerns: each subfolder with a CMakeLists.txt.
function(add_test_folders)
  file(GLOB test_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(test_list IN LISTS test_lists)
    get_filename_component(folder ${test_list} DIRECTORY)
    add_subdirectory(${folder})
  endforeach()
endfunction()
