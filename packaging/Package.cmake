# The Debian package (scripts/package configures the build with
# -DTJ_PACKAGE=ON and runs cpack). Included at the end of the top-level
# CMakeLists.txt, when every target is known.
#
#   /usr/bin                      every program of the build (below)
#   /usr/share/tj                 read-only resources: resources/ (but ConnectDB.ini),
#                                 data/template.db, sql/ (the schema scripts)
#   /etc/tj/ConnectDB.ini         the workstation's connection settings (a conffile)
#   /usr/share/applications, /usr/share/icons/hicolor, /usr/share/man (English
#   and zh_CN), /usr/share/doc/tj (copyright, changelog), lintian overrides
#
# Where the running program looks for these is src/core/LocalFiles.

set(TJ_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TJ_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(STRIP_PROGRAM strip REQUIRED)

# The programs: every executable of the ordinary build that lands in the
# program folder (tj, tjtool and whatever joins them); generators and tests
# are built elsewhere or only on demand.
set(TJ_PROGRAMS "")
get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t IN LISTS targets)
  get_target_property(type ${t} TYPE)
  get_target_property(folder ${t} RUNTIME_OUTPUT_DIRECTORY)
  get_target_property(on_demand ${t} EXCLUDE_FROM_ALL)
  if(type STREQUAL "EXECUTABLE" AND folder STREQUAL TJ_RUNTIME_DIR AND NOT on_demand)
    list(APPEND TJ_PROGRAMS ${t})
  endif()
endforeach()
install(TARGETS ${TJ_PROGRAMS} RUNTIME DESTINATION bin)
# Stripped as Debian strips programs: no debug information, no build paths.
foreach(t IN LISTS TJ_PROGRAMS)
  install(CODE "execute_process(COMMAND ${STRIP_PROGRAM} --remove-section=.comment --remove-section=.note --strip-unneeded
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${t}>\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/tj PATTERN ConnectDB.ini EXCLUDE)
install(FILES ${TJ_RUNTIME_DIR}/data/template.db DESTINATION share/tj/data)
file(GLOB schema_scripts ${CMAKE_SOURCE_DIR}/src/schema/sql/schema.sql ${CMAKE_SOURCE_DIR}/src/schema/sql/firstrows.sql)
install(FILES ${schema_scripts} DESTINATION share/tj/sql)
# The database login is in it: root and the group tj only (postinst gives it
# to the group).
install(FILES ${CMAKE_SOURCE_DIR}/resources/ConnectDB.ini DESTINATION /etc/tj
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)

install(FILES ${TJ_PACKAGING_DIR}/tj.desktop DESTINATION share/applications)
install(FILES ${TJ_PACKAGING_DIR}/icons/tj.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${TJ_PACKAGING_DIR}/copyright DESTINATION share/doc/tj)
install(FILES ${TJ_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME tj)

# Made at build time: icons in the sizes of the hicolor theme, the manual
# pages (tjtool's list its commands), the changelog of this version.
set(generated "")
set(TJ_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS TJ_ICON_SIZES)
  set(png ${TJ_PACKAGE_FILES}/icons/${size}/tj.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TJ_PACKAGE_FILES}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TJ_PACKAGING_DIR}/icons/tj.svg
    DEPENDS ${TJ_PACKAGING_DIR}/icons/tj.svg VERBATIM)
  list(APPEND generated ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

foreach(page IN ITEMS man1/tj.1 zh_CN/man1/tj.1 man1/tjtool.1 zh_CN/man1/tjtool.1)
  get_filename_component(name ${page} NAME)
  get_filename_component(folder ${page} DIRECTORY)
  string(REGEX REPLACE "/?man1$" "" lang "${folder}")
  set(source ${TJ_PACKAGING_DIR}/man/${lang}/${name})
  set(out ${TJ_PACKAGE_FILES}/man/${page})
  set(options -DSOURCE=${source} -DOUTPUT=${out} -DGZIP=${GZIP_PROGRAM})
  set(depends ${source})
  if(name STREQUAL "tjtool.1")
    # The commands come from the program itself.
    set(mode missing)
    if(lang STREQUAL "")
      set(mode all)
    endif()
    set(options -DSOURCE=${source}.in -DOUTPUT=${out} -DGZIP=${GZIP_PROGRAM} -DTJTOOL=$<TARGET_FILE:tjtool> -DMODE=${mode})
    set(depends ${source}.in tjtool)
  endif()
  if(lang STREQUAL "zh_CN")
    list(APPEND options -DCJK=ON)
  endif()
  add_custom_command(OUTPUT ${out}.gz
    COMMAND ${CMAKE_COMMAND} ${options} -P ${TJ_PACKAGING_DIR}/man/MakePage.cmake
    DEPENDS ${depends} ${TJ_PACKAGING_DIR}/man/MakePage.cmake ${TJ_PACKAGING_DIR}/man/cjk-breaks VERBATIM)
  list(APPEND generated ${out}.gz)
  install(FILES ${out}.gz DESTINATION share/man/${folder})
endforeach()

set(changelog ${TJ_PACKAGE_FILES}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION_FILE=${TJ_VERSION_HEADER}.txt
          -DTEMPLATE=${TJ_PACKAGING_DIR}/changelog.in -DOUTPUT=${changelog} -DGZIP=${GZIP_PROGRAM}
          -P ${TJ_PACKAGING_DIR}/MakeChangelog.cmake
  DEPENDS tj_version ${TJ_VERSION_HEADER} ${TJ_PACKAGING_DIR}/changelog.in ${TJ_PACKAGING_DIR}/MakeChangelog.cmake
  VERBATIM)
list(APPEND generated ${changelog})
install(FILES ${changelog} DESTINATION share/doc/tj)

add_custom_target(tj_package_files ALL DEPENDS ${generated})

# CPack: the .deb, named and versioned at packaging time from the version
# the build wrote (packaging/CPackVersion.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tj)
set(CPACK_PACKAGE_VENDOR "Lanchuan TJ developers")
set(CPACK_PACKAGE_CONTACT "Lanchuan TJ developers <tj-dev@lanchuan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "health-examination centre client (Chinese user interface)")
# The long description; cpack puts the summary in front of it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The desktop client of a health-examination centre: registration of groups
and walk-in clients, guide sheets and laboratory forms, photo capture,
result entry with automatic findings, the chief examination and the
printed report, cashier settlements, queries and statistics, and the
administration of users and their menu rights.

The workstations share one PostgreSQL or SQL Server database; a single
workstation or a demonstration uses the embedded database. The package
also holds tjtool, the administrator's command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see in the programs:
#   adduser                the maintainer scripts make the group tj;
#   fonts-noto-cjk         the font the program asks for by name to draw Chinese;
#   qt6-translations-l10n  Qt's own dialogs and buttons in Chinese (data only).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, fonts-noto-cjk, qt6-translations-l10n")
#   tdsodbc                the ODBC driver of the SQL Server backend (loaded by unixODBC);
#   gstreamer plugins      the camera and the background music (loaded by Qt Multimedia).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${TJ_PACKAGING_DIR}/postinst ${TJ_PACKAGING_DIR}/postrm ${TJ_PACKAGING_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${TJ_PACKAGING_DIR}/CPackVersion.cmake)
set(TJ_VERSION_FILE ${TJ_VERSION_HEADER}.txt)
set(CPACK_TJ_VERSION_FILE ${TJ_VERSION_FILE})
include(CPack)
