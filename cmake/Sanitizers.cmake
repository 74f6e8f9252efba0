# AddressSanitizer and UndefinedBehaviorSanitizer, every report ending the program, for the
# sanitizer build and the fuzz targets. clang leaves the system headers out of the
# undefined-behaviour checks (see the list).
if(WITH_SANITIZERS OR WITH_FUZZERS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignore.txt)
  endif()
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(WITH_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(WITH_FUZZERS)
  # The libraries and programs get coverage instrumentation (the top-level list takes it off
  # again for the tests and benchmarks); only the fuzz targets link the fuzzer main. With
  # WITH_SANITIZERS the fuzz targets share the sanitizer build's libraries: the sanitizers'
  # runtime answers the coverage calls of the other programs with nothing. Every report ends the
  # target, so that the fuzzer keeps the input and the run fails.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
