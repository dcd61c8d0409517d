# `cmake --install` and `cpack -G DEB`: the two game programs and the content they play.
# An installed program finds its content at ../share/gravelkid/content from its own folder
# (app/common/content_dir.cpp); one run from the build folder uses the source tree's.
set(GK_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/gravelkid/content)

install(TARGETS gravelkid gravelkid-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${GK_INSTALL_CONTENT_DIR}
        PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME gravelkid)
set(CPACK_PACKAGE_VENDOR "gravelkid developers")
set(CPACK_PACKAGE_CONTACT "gravelkid developers <dev@gravelkid.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Hold a finger down and the skater rides along a curved track; lift it and he stops. Obstacles "
       "knock him into a ragdoll, the finish leads to a chest. The desktop game (gravelkid) and the "
       "headless player (gravelkid-headless) with the game's content.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the interface font and the OpenGL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The installed player plays from the content installed beside it.
gk_add_test(NAME install_plays_from_its_prefix
            COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install_test
                    -P ${CMAKE_SOURCE_DIR}/cmake/install_test.cmake
            ENVIRONMENT XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/install_test/config)
