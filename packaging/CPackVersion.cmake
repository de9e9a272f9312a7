# Read by cpack when it makes the package: the version the build wrote
# (cmake/ProgramVersion.cmake) is the package's version and names its file,
# tj_<version>_<architecture>.deb.
file(READ "${CPACK_TJ_VERSION_FILE}" version)
string(STRIP "${version}" version)
set(CPACK_PACKAGE_VERSION "${version}")
set(CPACK_DEBIAN_PACKAGE_VERSION "${version}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
