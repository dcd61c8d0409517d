# GK_SANITIZE=ON builds everything with AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer; every test then stops at the first fault it finds.
option(GK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(GK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # GCC 12 with the sanitizers takes libstdc++'s own std::regex states for uninitialised; that one
  # stays a warning in this build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()

# The environment of every test (see testing.cmake): a sanitizer's first fault fails the test; leaks
# inside system libraries (libdbus, which SDL loads, keeps a few small blocks to the end) are
# suppressed by name in lsan.supp.
set(GK_ASAN_OPTIONS halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1)
set(GK_TEST_ENVIRONMENT)
if(GK_SANITIZE)
  set(GK_TEST_ENVIRONMENT
      "ASAN_OPTIONS=${GK_ASAN_OPTIONS}"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
endif()
