# The program's one version number: the project version, followed by where
# the source stands in git when that is not the release tag itself.
#
#   at the tag v<project version>          0.1
#   commits after it (or no such tag)      0.1+git<commits>.g<hash>
#   with uncommitted changes               ...+dirty
#   no git (a source archive)              0.1
#
# The count of commits grows with every commit of a branch, so a later build
# is a later Debian version and installs as an upgrade.
#
# Run as a script at every build (cmake -P) with PROJECT_VERSION, SOURCE_DIR
# and OUTPUT_HEADER set; writes the header and OUTPUT_HEADER.txt only when
# the version changed, so an unchanged version rebuilds nothing.

function(tj_program_version project_version source_dir out_var)
  set(version "${project_version}")
  find_program(GIT_PROGRAM git)
  if(GIT_PROGRAM AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND ${GIT_PROGRAM} -C "${source_dir}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND hash)
      execute_process(COMMAND ${GIT_PROGRAM} -C "${source_dir}" rev-list --count "v${project_version}..HEAD"
                      OUTPUT_VARIABLE since OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
      if(NOT rc EQUAL 0)
        execute_process(COMMAND ${GIT_PROGRAM} -C "${source_dir}" rev-list --count HEAD
                        OUTPUT_VARIABLE since OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      endif()
      if(NOT since STREQUAL "0")
        set(version "${version}+git${since}.g${hash}")
      endif()
      execute_process(COMMAND ${GIT_PROGRAM} -C "${source_dir}" status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(changes)
        set(version "${version}+dirty")
      endif()
    endif()
  endif()
  set(${out_var} "${version}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OUTPUT_HEADER)
  tj_program_version("${PROJECT_VERSION}" "${SOURCE_DIR}" version)
  set(header "// Written by the build: the program's version.\n#pragma once\n#define TJ_VERSION \"${version}\"\n")
  set(old "")
  if(EXISTS "${OUTPUT_HEADER}")
    file(READ "${OUTPUT_HEADER}" old)
  endif()
  if(NOT old STREQUAL header)
    file(WRITE "${OUTPUT_HEADER}" "${header}")
    file(WRITE "${OUTPUT_HEADER}.txt" "${version}")
  endif()
endif()
