# The Windows program: one self-contained fervolino.exe in the GUI subsystem, cross-built with
# mingw-w64, and the zip that carries it.
enable_language(RC)

target_sources(fervolino_forms PRIVATE
    platform/win32/application.cpp
    platform/win32/boxes.cpp
    platform/win32/dpi.cpp platform/win32/dpi.h
    platform/win32/fonts.cpp platform/win32/fonts.h
    platform/win32/pictures.cpp platform/win32/pictures.h
    platform/win32/text.cpp platform/win32/text.h
    platform/win32/window.cpp platform/win32/window.h
)
# Windows 7 is the oldest system that the program runs on; what came later is looked up at run
# time.
target_compile_definitions(fervolino_forms PUBLIC UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
target_link_libraries(fervolino_forms PUBLIC ole32 oleaut32 uuid gdi32 user32)

configure_file(platform/win32/fervolino.rc.in fervolino.rc @ONLY)
add_executable(fervolino WIN32 app/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/fervolino.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/fervolino.rc PROPERTIES
    OBJECT_DEPENDS "${FERVOLINO_PICTURES};${PROJECT_SOURCE_DIR}/platform/win32/fervolino.manifest")
target_link_libraries(fervolino PRIVATE fervolino_forms)
# The C++ library, the compiler's support library and the threads library go inside the exe, so
# that it needs nothing but what every Windows has.
target_link_options(fervolino PRIVATE -static -static-libgcc -static-libstdc++
    $<$<CONFIG:Release,MinSizeRel>:-s>)

# The zip that a person downloads: cpack in the build folder writes fervolino-1.00-win64.zip.
install(TARGETS fervolino RUNTIME DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES packaging/windows/LEIA-ME.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME fervolino)
set(CPACK_PACKAGE_VERSION ${FERVOLINO_VERSION})
set(CPACK_PACKAGE_FILE_NAME fervolino-${FERVOLINO_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
