# Runs inside cpack for each generator: a package built with the C++ runtime linked in works,
# but a distribution's package should use the system's shared runtime.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_NORVALE_STATIC_RUNTIME)
  message(WARNING "norvale: this build links the C++ runtime statically; a distribution package "
                  "is built with -DNORVALE_STATIC_RUNTIME=OFF (see packaging/build-deb.sh)")
endif()
