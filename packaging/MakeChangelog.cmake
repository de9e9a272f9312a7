# Writes the package's changelog (Debian's format, compressed as Debian
# compresses it) for the version the build wrote. The entry is dated by the
# last commit, so the same source gives the same file.
# Usage: cmake -DSOURCE_DIR= -DVERSION_FILE= -DTEMPLATE= -DOUTPUT= -DGZIP= -P MakeChangelog.cmake
file(READ "${VERSION_FILE}" TJ_VERSION)
string(STRIP "${TJ_VERSION}" TJ_VERSION)
set(TJ_CHANGELOG_DATE "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_PROGRAM} -C "${SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch AND DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# RFC 2822 date in UTC ("Sun, 13 Dec 2026 09:29:32 +0000").
string(TIMESTAMP TJ_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
get_filename_component(plain "${OUTPUT}" NAME_WLE)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
configure_file("${TEMPLATE}" "${folder}/${plain}" @ONLY)
execute_process(COMMAND ${GZIP} -9nkf "${folder}/${plain}" COMMAND_ERROR_IS_FATAL ANY)
