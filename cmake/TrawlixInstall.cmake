# Installing like any Linux program, and the Debian package made from the same
# rules: the programs in bin/, the shipped data in share/trawlix/ (where an
# installed program looks for it), the menu entry, the icon in the hicolor
# theme, the AppStream metainfo, a manual page per program (made from its
# --help) and the shell completions.
include(GNUInstallDirs)

set(TRAWLIX_APP_ID org.velmora.Trawlix)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS trawlix trawlix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trawlix)

install(FILES ${packaging}/${TRAWLIX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${TRAWLIX_APP_ID}.metainfo.xml
               ${generated}/${TRAWLIX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${TRAWLIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG as drawn, and the PNG sizes rendered from it at build.
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)
add_executable(trawlix-render-icon ${packaging}/render_icon_main.cpp)
target_link_libraries(trawlix-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_pngs)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_pngs ${generated}/icons/${size}x${size}/apps/trawlix.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND trawlix-render-icon ${packaging}/icons/trawlix.svg ${generated}/icons ${icon_sizes}
  DEPENDS trawlix-render-icon ${packaging}/icons/trawlix.svg
  COMMENT "Rendering the application icon's sizes" VERBATIM)
add_custom_target(trawlix_icons ALL DEPENDS ${icon_pngs})
install(FILES ${packaging}/icons/trawlix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${generated}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages: help2man reads each program's --help and --version, so the
# pages list exactly the options the programs take.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(program_and_name
          "trawlix-cli|search for files and folders from the command line"
          "trawlix|find files and folders by name, contents, size, dates and attributes")
    string(REPLACE "|" ";" parts "${program_and_name}")
    list(GET parts 0 program)
    list(GET parts 1 name)
    # Compressed, as Debian installs manual pages; -n keeps the build repeatable.
    add_custom_command(OUTPUT ${generated}/man/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/man
      COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${name}
              --output=${generated}/man/${program}.1 $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${generated}/man/${program}.1
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}" VERBATIM)
    list(APPEND man_pages ${generated}/man/${program}.1.gz)
  endforeach()
  add_custom_target(trawlix_man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man missing: no manual pages are made (scripts/install-deps installs it)")
endif()

# Shell completions: bash-completion loads a file by the command's name, so
# the one bash file is installed under both.
foreach(command trawlix-cli trawlix)
  install(FILES ${packaging}/completions/trawlix-cli.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
endforeach()
install(FILES ${packaging}/completions/_trawlix-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${packaging}/completions/trawlix-cli.fish ${packaging}/completions/trawlix.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# The Debian package: `cpack -G DEB` in the build folder. dpkg-shlibdeps
# finds the libraries the programs link; Qt's platform plug-ins are loaded at
# run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawlix)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <trawlix@velmora.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop file search, live, with no index")
set(CPACK_PACKAGE_DESCRIPTION
    "Trawlix finds files and folders by name, contents, size, dates and attributes, walking the disk live while the matches stream into its window. trawlix-cli runs the same searches from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, xdg-utils")
include(CPack)
