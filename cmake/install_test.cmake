# cmake -DBUILD_DIR=... -DWORK_DIR=... -P install_test.cmake
# Installs the build into a fresh prefix and runs the installed headless player with no --content:
# it must play from the installed content, and fail once that content loses its start-up scene
# (so it never read the source tree's).
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(player ${prefix}/bin/gravelkid-headless)
set(content ${prefix}/share/gravelkid/content)
foreach(installed ${player} ${prefix}/bin/gravelkid ${content}/settings.json)
  if(NOT EXISTS ${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

execute_process(COMMAND ${player} --until 0.5 RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed player failed (${status}):\n${output}")
endif()

file(READ ${content}/settings.json settings)
string(JSON scene GET "${settings}" "startScene")
file(REMOVE ${content}/Scenes/${scene}.json)
execute_process(COMMAND ${player} --until 0.5 RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "unknown scene \"${scene}\"")
  message(FATAL_ERROR "the installed player did not read its installed content (${status}):\n${output}")
endif()
file(REMOVE_RECURSE ${prefix})
