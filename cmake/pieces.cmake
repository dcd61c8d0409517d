# The code's pieces: the layers (engine, platform, game), the parts of the apps and the tools.
#
# A piece is an object library, so that every component type's self-registration (a static
# initialiser) reaches the programs. Its include root is a build folder holding a link to the
# piece's own folder and nothing else; linking another piece brings that one's folder into view.
# So `#include "game/..."` from the engine does not compile, and tools/check_layers says why.

# Warnings as errors for our own code only. GCC 12 at -O3 takes "text" + std::to_string(...) for
# an overlapping copy (its bug 105329), so that one stays a warning.
function(gk_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# Puts `folder` (relative to the repository) on the include path of `target` as the only folder
# seen from its root: includes keep their repository paths ("engine/core/log.h").
function(gk_include_root target folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  if(NOT EXISTS ${root}/${folder})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# gk_piece(target folder SOURCES file... [USES piece...] [LIBS library...] [PCH group])
# USES names the pieces it may build on; LIBS the outside libraries it needs; PCH the group whose
# precompiled headers it shares (see gk_precompile).
function(gk_piece target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PCH" "SOURCES;USES;LIBS")
  add_library(${target} OBJECT ${arg_SOURCES})
  gk_include_root(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LIBS})
  set_property(TARGET ${target} PROPERTY GK_USES ${arg_USES})
  gk_strict(${target})
  gk_precompile(${target} ${arg_PCH})
endfunction()

# Links `target` with the pieces named and every piece they build on: an object library's objects
# go only into the targets that link it directly.
function(gk_link_pieces target)
  set(pending ${ARGN})
  set(pieces)
  while(pending)
    list(POP_FRONT pending piece)
    if(NOT piece IN_LIST pieces)
      list(APPEND pieces ${piece})
      get_property(uses TARGET ${piece} PROPERTY GK_USES)
      list(APPEND pending ${uses})
    endif()
  endwhile()
  target_link_libraries(${target} PRIVATE ${pieces})
endfunction()

# gk_program(target folder SOURCES file... [USES piece...] [LIBS library...] [PCH group]): an
# executable of ours built on pieces.
function(gk_program target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PCH" "SOURCES;USES;LIBS")
  add_executable(${target} ${arg_SOURCES})
  gk_include_root(${target} ${folder})
  gk_link_pieces(${target} ${arg_USES})
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  gk_strict(${target})
  gk_precompile(${target} ${arg_PCH})
endfunction()

# Links `target` with the three layers: engine, platform and game.
function(gk_link_layers target)
  gk_link_pieces(${target} gk_game)
endfunction()
