if(REEFDESK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments all code for libFuzzer's coverage and for the
# sanitizers, so that the libraries under a fuzz target are explored and
# checked; the fuzz targets themselves link libFuzzer (add_fuzz_target).
if(REEFDESK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
