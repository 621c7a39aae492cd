# Debian packages of the two programs, made by CPack from the build (scripts/package.sh):
#   fleet-service  the service, its systemd unit, settings file and published downloads
#   brenmoor       the desktop program, its modules, desktop entry, icons and AppStream data
# Dependencies come from dpkg-shlibdeps. The service package publishes the program's package
# under /downloads/: scripts/package.sh makes brenmoor first and puts it in the folder
# build/packaging/downloads, whose files the service package installs.
include(GNUInstallDirs)

set(BRENMOOR_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRENMOOR_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${BRENMOOR_PACKAGING_OUT}/downloads)

# Debian's changelog wants an RFC 2822 date; it is the release's, not the build's.
string(REPLACE "-" ";" date_parts ${BRENMOOR_RELEASE_DATE})
list(GET date_parts 0 release_year)
list(GET date_parts 1 release_month)
list(GET date_parts 2 release_day)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${release_month} - 1")
list(GET month_names ${month_index} month_name)
set(BRENMOOR_CHANGELOG_DATE "${release_day} ${month_name} ${release_year} 12:00:00 +0000")

# Per package: the copyright file and a changelog compressed as Debian's tools do (gzip -9n).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(package fleet-service brenmoor)
  set(BRENMOOR_PACKAGE ${package})
  configure_file(${BRENMOOR_PACKAGING_DIR}/changelog.in
                 ${BRENMOOR_PACKAGING_OUT}/${package}/changelog @ONLY)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nf ${BRENMOOR_PACKAGING_OUT}/${package}/changelog)
  configure_file(${BRENMOOR_PACKAGING_DIR}/man/${package}.1
                 ${BRENMOOR_PACKAGING_OUT}/${package}/${package}.1 COPYONLY)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nf ${BRENMOOR_PACKAGING_OUT}/${package}/${package}.1)
endforeach()

if(BRENMOOR_BUILD_SERVER)
  install(TARGETS fleet-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
  # Debian 12 keeps units of packages in /lib, not /usr/lib.
  install(FILES ${BRENMOOR_PACKAGING_DIR}/service/fleet-service.service
          DESTINATION /lib/systemd/system COMPONENT service)
  install(FILES ${BRENMOOR_PACKAGING_DIR}/service/fleet-service.env
          DESTINATION /etc/fleet-service COMPONENT service)
  install(DIRECTORY ${BRENMOOR_PACKAGING_OUT}/downloads/
          DESTINATION share/fleet-service/downloads COMPONENT service)
  install(FILES ${BRENMOOR_PACKAGING_DIR}/copyright
                ${BRENMOOR_PACKAGING_OUT}/fleet-service/changelog.gz
                ${PROJECT_SOURCE_DIR}/docs/operations.md
          DESTINATION share/doc/fleet-service COMPONENT service)
  install(FILES ${BRENMOOR_PACKAGING_OUT}/fleet-service/fleet-service.1.gz
          DESTINATION share/man/man1 COMPONENT service)
endif()

if(BRENMOOR_BUILD_CLIENT)
  # The program and its modules side by side (it loads them from its own folder), reached
  # through a link in the path. Modules are no shared libraries for others: they stay out of
  # the linker's folders.
  install(TARGETS brenmoor RUNTIME DESTINATION libexec/brenmoor COMPONENT program)
  install(TARGETS brenmoor-network brenmoor-charts brenmoor-spreadsheet
          LIBRARY DESTINATION libexec/brenmoor COMPONENT program)
  file(CREATE_LINK ../libexec/brenmoor/brenmoor ${BRENMOOR_PACKAGING_OUT}/brenmoor-link SYMBOLIC)
  install(FILES ${BRENMOOR_PACKAGING_OUT}/brenmoor-link DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME brenmoor COMPONENT program)
  install(FILES ${BRENMOOR_PACKAGING_DIR}/program/com.brenmoorlogistics.desktop.desktop
          DESTINATION share/applications COMPONENT program)
  configure_file(${BRENMOOR_PACKAGING_DIR}/program/com.brenmoorlogistics.desktop.metainfo.xml.in
                 ${BRENMOOR_PACKAGING_OUT}/com.brenmoorlogistics.desktop.metainfo.xml @ONLY)
  install(FILES ${BRENMOOR_PACKAGING_OUT}/com.brenmoorlogistics.desktop.metainfo.xml
          DESTINATION share/metainfo COMPONENT program)
  foreach(size 32 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/client/resources/app-icons/app-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME com.brenmoorlogistics.desktop.png COMPONENT program)
  endforeach()
  install(FILES ${BRENMOOR_PACKAGING_DIR}/copyright
                ${BRENMOOR_PACKAGING_OUT}/brenmoor/changelog.gz
          DESTINATION share/doc/brenmoor COMPONENT program)
  install(FILES ${BRENMOOR_PACKAGING_OUT}/brenmoor/brenmoor.1.gz
          DESTINATION share/man/man1 COMPONENT program)
  install(FILES ${BRENMOOR_PACKAGING_DIR}/program/lintian-overrides
          DESTINATION share/lintian/overrides RENAME brenmoor COMPONENT program)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brenmoor Logistics")
set(CPACK_PACKAGE_CONTACT "Brenmoor Logistics IT <it@brenmoorlogistics.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brenmoor Logistics IT <it@brenmoorlogistics.com>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brenmoorlogistics.com/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The build keeps its debugging information; the packages do not.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME fleet-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
  "records service of the Brenmoor haulage office\nThe REST/JSON service that keeps the haulage office's records (staff,\ntrucks, trips, maintenance, stock, payroll, books) on SQLite or PostgreSQL,\nrun by systemd under a system user of its own.")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
  ${BRENMOOR_PACKAGING_DIR}/service/conffiles ${BRENMOOR_PACKAGING_DIR}/service/postinst
  ${BRENMOOR_PACKAGING_DIR}/service/prerm ${BRENMOOR_PACKAGING_DIR}/service/postrm)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME brenmoor)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "desktop program of the Brenmoor haulage office\nThe office staff's program for the Brenmoor fleet service: staff, trucks,\ntrips, maintenance, stock, payroll, books and reports. Opens brenmoor://\ninvitation links.")

include(CPack)

# One configuration per package, so scripts/package.sh can make them one after the other.
foreach(component service program)
  file(WRITE ${BRENMOOR_PACKAGING_OUT}/cpack-${component}.cmake
       "include(${PROJECT_BINARY_DIR}/CPackConfig.cmake)\nset(CPACK_COMPONENTS_ALL ${component})\n")
endforeach()
