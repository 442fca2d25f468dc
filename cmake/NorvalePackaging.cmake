# `cpack -G DEB` (or plain `cpack`) in a build folder: a Debian package of what `cmake --install`
# installs, under /usr, stripped, its dependencies found by dpkg-shlibdeps plus the font the
# program falls back to. Distribution packages are built with the system's shared C++ runtime
# (-DNORVALE_STATIC_RUNTIME=OFF) and dpkg-buildflags; packaging/build-deb.sh does both.
set(CPACK_PACKAGE_NAME norvale)
set(CPACK_PACKAGE_VENDOR "The Norvale authors")
set(CPACK_PACKAGE_CONTACT "${NORVALE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spelling aid with radio code words, Morse code and hand signs")
set(CPACK_PACKAGE_DESCRIPTION [=[Norvale spells out a short text three ways: one radio code word per
character with its pronunciation, the Morse pattern of a character with a
lamp flashing in its rhythm, and the hand-sign picture of every letter and
digit in turn.

Its window shows the screen of a pocket computer, enlarged by a whole factor
so that the pixel art stays sharp. It works with the mouse alone, through its
touch keyboard, or with the keyboard.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL ${NORVALE_HOMEPAGE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders the install makes get these modes whatever the umask of the build, so the package
# is the same file from any build folder (its time stamps come from SOURCE_DATE_EPOCH, which
# packaging/build-deb.sh sets).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own texts are built in; any other text looks for DejaVu Sans first. FreeType and
# fontconfig are loaded only when such a text is drawn (platform/text/FontLibraries), so
# dpkg-shlibdeps does not see them: they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libfontconfig1, libfreetype6")

# Read by cmake/NorvaleCPackOptions.cmake while cpack runs.
set(CPACK_NORVALE_STATIC_RUNTIME ${NORVALE_STATIC_RUNTIME})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/NorvaleCPackOptions.cmake)

include(CPack)
