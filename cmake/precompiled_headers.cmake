# The library headers that most of our files include cost more to compile than our own code:
# nlohmann-json, GLM and, in the tests, GoogleTest. Each is compiled once per build and reused.
option(GK_PRECOMPILED_HEADERS "Precompile the heavy library headers (JSON, GLM, GoogleTest)" ON)

set(GK_PCH_HEADERS
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>
    <algorithm> <filesystem> <functional> <memory> <optional> <string> <string_view> <vector>)
set(GK_TEST_PCH_HEADERS ${GK_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# GCC 12 forgets, for code that comes from a precompiled header, that libstdc++ is a system header,
# and then reports its own string concatenation inlined into our code as out of bounds. With the
# headers precompiled that one warning stays a warning; the release preset, which precompiles
# nothing, keeps it an error.
if(GK_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-error=array-bounds)
endif()

# ccache reuses results of files built with a precompiled header only when told to.
if(GK_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  list(PREPEND CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros)
endif()

# gk_precompile(target [group]): the first target of a group compiles the headers and every later
# one reuses them. A group's targets must share their compile flags (GCC refuses a header made with
# other macros): "code" (the default) for our plain code, "desktop" for what sees SDL's flags, and
# "test"/"desktop_test" likewise for the tests, which also include GoogleTest.
function(gk_precompile target)
  if(NOT GK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(group code)
  if(ARGC GREATER 1)
    set(group ${ARGV1})
  endif()
  set(headers ${GK_PCH_HEADERS})
  if(group MATCHES "test")
    set(headers ${GK_TEST_PCH_HEADERS})
  endif()
  get_property(donor GLOBAL PROPERTY GK_PCH_DONOR_${group})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY GK_PCH_DONOR_${group} ${target})
  endif()
endfunction()
