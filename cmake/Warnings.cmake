# Warnings for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow
                    "$<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor;-Woverloaded-virtual;-Wold-style-cast>")
if(REEFDESK_WERROR)
  add_compile_options(-Werror)
endif()
