# A module made of concerns: each subfolder with a CMakeLists.txt is one
# concern, built as the static library <module>_<concern>; the module itself is
# an interface library that brings all of them. A concern named by LAST is
# added after all the others, so that it can gather what they declare.
function(add_module_of_concerns module)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAST" "")
  add_library(${module} INTERFACE)
  file(GLOB concern_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(concerns)
  foreach(concern_list IN LISTS concern_lists)
    get_filename_component(concern ${concern_list} DIRECTORY)
    if(NOT concern STREQUAL arg_LAST)
      list(APPEND concerns ${concern})
    endif()
  endforeach()
  if(arg_LAST)
    list(APPEND concerns ${arg_LAST})
  endif()
  foreach(concern IN LISTS concerns)
    add_subdirectory(${concern})
    target_link_libraries(${module} INTERFACE ${module}_${concern})
  endforeach()
endfunction()

# THydroDataModule keeps the designed names, but each concern's methods of it
# live in that concern's folder beside the concern's own library of logic.
# A concern declares them here; datamodule_module, added last, builds them and
# links the concern's library:
#   add_data_module_methods(LIBRARY datamodule_clock SOURCES module_clock.cpp)
function(add_data_module_methods)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "LIBRARY" "SOURCES")
  foreach(source IN LISTS arg_SOURCES)
    set_property(GLOBAL APPEND PROPERTY DATA_MODULE_METHOD_SOURCES
                 ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  if(arg_LIBRARY)
    set_property(GLOBAL APPEND PROPERTY DATA_MODULE_CONCERN_LIBRARIES ${arg_LIBRARY})
  endif()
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
