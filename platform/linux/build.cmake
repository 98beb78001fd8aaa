# The Linux desktop program on Qt 6, with its tests, benchmark, installation and Debian package.

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)
qt_standard_project_setup()

# The Qt backend of the forms runtime.
target_sources(fervolino_forms PRIVATE
    platform/linux/accessible.cpp platform/linux/accessible.h
    platform/linux/application.cpp
    platform/linux/boxes.cpp
    platform/linux/startup.cpp platform/linux/startup.h
    platform/linux/text.h
    platform/linux/window.cpp platform/linux/window.h
)
target_link_libraries(fervolino_forms PUBLIC Qt6::Widgets)

# The program's pictures, built into an executable of it.
function(fervolino_add_pictures target)
    qt_add_resources(${target} "pictures" PREFIX "/" BASE ${PROJECT_SOURCE_DIR}
        FILES ${FERVOLINO_PICTURES})
endfunction()

qt_add_executable(fervolino program/main.cpp)
target_link_libraries(fervolino PRIVATE fervolino_program)
fervolino_add_pictures(fervolino)
# The compilers' names in the executable say nothing at run time (what Debian's packaging strips).
add_custom_command(TARGET fervolino POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:fervolino> VERBATIM)

# Draws the pictures under resources/; not needed to build the program.
qt_add_executable(fervolino-draw resources/draw.cpp)
target_link_libraries(fervolino-draw PRIVATE Qt6::Gui)

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests)
endif()

add_subdirectory(bench)

# Installing: the program, its menu entry, its AppStream description, its icons and its manual.
include(GNUInstallDirs)
install(TARGETS fervolino RUNTIME DESTINATION games)
install(FILES packaging/${FERVOLINO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${FERVOLINO_APP_ID}.metainfo.xml.in ${FERVOLINO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${FERVOLINO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES resources/icons/fervolino-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${FERVOLINO_APP_ID}.png)
endforeach()
configure_file(packaging/fervolino.6.in fervolino.6 @ONLY)
foreach(document ${CMAKE_CURRENT_BINARY_DIR}/fervolino.6 ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
    get_filename_component(name ${document} NAME)
    add_custom_command(OUTPUT ${name}.gz
        COMMAND gzip -9 -n -c ${document} > ${name}.gz
        DEPENDS ${document} VERBATIM)
endforeach()
add_custom_target(documents ALL DEPENDS fervolino.6.gz changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/fervolino.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fervolino)
set(CPACK_PACKAGE_VERSION ${FERVOLINO_VERSION})
set(CPACK_PACKAGE_CONTACT "Equipe Fervolino <equipe@fervolino.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hottest photos ever taken, one click away")
set(CPACK_PACKAGE_DESCRIPTION "A small joke program in Brazilian Portuguese. Its window promises the
hottest photos ever taken behind a single button; every click makes the
button vanish and turn up somewhere else, and after the chase a reward
thanks you for wasting your time.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.fervolino.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that stand in for the ones that the windows name: Liberation Sans, and Liberation Sans
# Narrow, which Debian 12's fonts-liberation carries and Debian 13's leaves to a package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-liberation-sans-narrow | fonts-liberation (<< 1:2)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
