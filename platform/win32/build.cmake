# The Windows program: one self-contained fervolino.exe in the GUI subsystem, cross-built with
# mingw-w64, and the zip that carries it.
enable_language(RC)

# CMake keeps the compiler that a build folder was first configured with, whatever the toolchain
# file says since: a folder of another thread model's compiler is configured afresh (script/setup).
if(NOT CMAKE_CXX_COMPILER MATCHES "-${FERVOLINO_THREAD_MODEL}$")
    message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured for ${CMAKE_CXX_COMPILER}, not the "
        "${FERVOLINO_THREAD_MODEL} thread model's compiler: configure it afresh")
endif()

target_sources(fervolino_forms PRIVATE
    platform/win32/application.cpp
    platform/win32/boxes.cpp
    platform/win32/carried.h
    platform/win32/dpi.cpp platform/win32/dpi.h
    platform/win32/fonts.cpp platform/win32/fonts.h
    platform/win32/pictures.cpp platform/win32/pictures.h
    platform/win32/text.cpp platform/win32/text.h
    platform/win32/window.cpp platform/win32/window.h
)
# Windows 7 is the oldest system that the program runs on; what came later is looked up at run
# time.
target_compile_definitions(fervolino_forms PUBLIC UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
target_link_libraries(fervolino_forms PUBLIC uuid gdi32 user32)

# The faces that stand in for those that a Windows lacks, which it would otherwise replace with ones
# whose captions nothing tests (carried.h): the exe carries each, made from its Liberation face with
# just the characters that the program draws in it, and the zip their licence. The compiler works
# out those characters (export/shown.h) in the one object that the build writes here, which names
# the program, and the build reads them out of it.
find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(shown_source ${CMAKE_CURRENT_BINARY_DIR}/shown.cpp)
file(GENERATE OUTPUT ${shown_source} CONTENT "\
// Written by the build (platform/win32/build.cmake): what the program draws in the carried faces.
#include \"${FERVOLINO_PROGRAM_HEADER}\"
#include \"platform/win32/export/shown.h\"

[[gnu::section(\".shown\"), gnu::used]] constexpr auto shown = win32::shown::list<${FERVOLINO_PROGRAM}>();
")
add_library(fervolino_shown OBJECT ${shown_source})
target_link_libraries(fervolino_shown PRIVATE fervolino_program)
set(carried ${CMAKE_CURRENT_BINARY_DIR}/carried)
set(fonts_notice ${CMAKE_CURRENT_BINARY_DIR}/LICENSE-fonts.txt)
add_custom_command(OUTPUT ${carried}/faces.rc ${fonts_notice}
    COMMAND ${CMAKE_OBJCOPY} -O binary --only-section=.shown $<TARGET_OBJECTS:fervolino_shown>
        ${CMAKE_CURRENT_BINARY_DIR}/shown.bin
    COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/platform/win32/export/faces.py ${FERVOLINO_FONT_FOLDER}
        ${PROJECT_SOURCE_DIR}/resources/licences ${CMAKE_CURRENT_BINARY_DIR}/shown.bin ${carried}
        ${fonts_notice}
    DEPENDS fervolino_shown $<TARGET_OBJECTS:fervolino_shown> ${PROJECT_SOURCE_DIR}/platform/win32/export/faces.py
        ${PROJECT_SOURCE_DIR}/resources/faces.py VERBATIM)
add_custom_target(carried_faces DEPENDS ${carried}/faces.rc)
# The lines of the resource script that put files in, each by its file name, as a resource of a
# type: the pictures by the names that the descriptions give them.
function(fervolino_resources variable type)
    set(lines "")
    foreach(file ${ARGN})
        get_filename_component(name ${file} NAME)
        string(TOUPPER ${name} name)
        string(APPEND lines "${name} ${type} \"${file}\"\n")
    endforeach()
    set(${variable} "${lines}" PARENT_SCOPE)
endfunction()
fervolino_resources(FERVOLINO_PICTURE_RESOURCES RCDATA ${FERVOLINO_PICTURES})
# The version as Windows writes it, in four numbers.
math(EXPR minor "${PROJECT_VERSION_MINOR} + 0")
set(FERVOLINO_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${minor},0,0")
set(FERVOLINO_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${minor}.0.0")
configure_file(platform/win32/fervolino.manifest.in fervolino.manifest @ONLY)
configure_file(platform/win32/fervolino.rc.in fervolino.rc @ONLY)
add_executable(fervolino WIN32 program/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/fervolino.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/fervolino.rc PROPERTIES
    OBJECT_DEPENDS "${FERVOLINO_PICTURES};${carried}/faces.rc;${CMAKE_CURRENT_BINARY_DIR}/fervolino.manifest")
target_link_libraries(fervolino PRIVATE fervolino_program)
add_dependencies(fervolino carried_faces)
# The C++ library and the compiler's support library go inside the exe, so that it needs nothing
# but what every Windows has. The header says what the exe claims: Windows 7 (6.1) or later, and
# aware of Remote Desktop, which then need not play tricks on its windows for it.
set(fervolino_win32_link -static -static-libgcc -static-libstdc++
    -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,1
    -Wl,--major-os-version,6 -Wl,--minor-os-version,1 -Wl,--tsaware)
target_link_options(fervolino PRIVATE ${fervolino_win32_link} $<$<CONFIG:Release,MinSizeRel>:-s>)

# The zip that a person downloads: cpack in the build folder writes fervolino-1.00-win64.zip.
install(TARGETS fervolino RUNTIME DESTINATION .)
# Texts with Windows' line ends, in UTF-8 with a byte-order mark: without one, Notepad before
# Windows 10 reads UTF-8 as the ANSI code page and shows "jÃ¡" for "já".
string(ASCII 239 187 191 byte_order_mark)
foreach(text LICENSE packaging/win32/LEIA-ME.txt)
    get_filename_component(name ${text} NAME_WE)
    file(READ ${text} content)
    string(CONFIGURE "${content}" content @ONLY)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt "${byte_order_mark}${content}")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
endforeach()
install(FILES ${fonts_notice} DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME fervolino)
set(CPACK_PACKAGE_VERSION ${FERVOLINO_VERSION})
set(CPACK_PACKAGE_FILE_NAME fervolino-${FERVOLINO_VERSION}-win64)
# Everything under one folder, fervolino-VERSION-win64, as a zip for Windows is expected to unpack.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

# Tests, run on this machine: the executable from outside, and the end-to-end tests under Wine on
# a private X server with a window manager, each in a Wine prefix of its own, made from one that is
# made once per run, so that they run side by side.
include(CTest)
if(BUILD_TESTING)
    set(wine_prefix ${CMAKE_CURRENT_BINARY_DIR}/wineprefix)
    set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all
        FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/win32/fonts.conf)
    add_test(NAME wine_prefix COMMAND sh -c "rm -rf \"$WINEPREFIX\" && wineboot -i && wineserver -w")
    # Each test stops its own prefix's server when it ends; this makes sure that nothing is left.
    add_test(NAME wine_stop COMMAND sh -c "wineserver -k 2>/dev/null; wineserver -w; true")
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 120
        ENVIRONMENT "${wine_environment}")
    set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

    add_test(NAME reproducible COMMAND ${PROJECT_SOURCE_DIR}/tests/reproducible.sh win32
        ${CMAKE_CURRENT_BINARY_DIR} ${FERVOLINO_SOURCE_DATE_EPOCH})
    set_tests_properties(reproducible PROPERTIES TIMEOUT 600 FIXTURES_SETUP again)
    # The next release, made in the copy that the reproducible test built.
    add_test(NAME release COMMAND ${PROJECT_SOURCE_DIR}/tests/release.sh win32 ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(release PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED again)
    add_test(NAME zip COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/zip.sh ${CMAKE_CURRENT_BINARY_DIR}
        ${PROJECT_SOURCE_DIR}/packaging/win32/LEIA-ME.txt)
    add_test(NAME executable COMMAND ${SYSTEM_PYTHON}
        ${PROJECT_SOURCE_DIR}/tests/win32/executable.py $<TARGET_FILE:fervolino>
        ${PROJECT_SOURCE_DIR}/resources/fervolino.ico ${carried})
    set_tests_properties(zip executable PROPERTIES ENVIRONMENT FERVOLINO_VERSION=${FERVOLINO_VERSION})

    function(fervolino_wine_e2e name script)
        add_test(NAME ${name} COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tests/e2e/${script}
            --wine ${wine_prefix} $<TARGET_FILE:fervolino> ${ARGN})
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 150)
    endfunction()
    # The README's pictures, taken again and compared with those committed.
    foreach(scale 1 2)
        add_test(NAME pictures_taken_${scale} COMMAND ${SYSTEM_PYTHON}
            ${PROJECT_SOURCE_DIR}/tests/e2e/screenshots.py --wine ${wine_prefix}
            $<TARGET_FILE:fervolino> ${CMAKE_CURRENT_BINARY_DIR}/pictures ${scale})
        set_tests_properties(pictures_taken_${scale} PROPERTIES
            FIXTURES_REQUIRED wine FIXTURES_SETUP pictures TIMEOUT 150)
    endforeach()
    add_test(NAME pictures COMMAND ${PROJECT_SOURCE_DIR}/tests/pictures.sh ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    set_tests_properties(pictures PROPERTIES FIXTURES_REQUIRED pictures SKIP_RETURN_CODE 77)
    fervolino_wine_e2e(e2e_chase chase.py)
    fervolino_wine_e2e(e2e_chase_144dpi chase.py 1.5)
    fervolino_wine_e2e(e2e_menu menu.py)
    fervolino_wine_e2e(e2e_keyboard keyboard.py)
    fervolino_wine_e2e(e2e_storm storm.py)
    # A screen reader's view, through Microsoft Active Accessibility, from a reader program of the
    # tests' own.
    add_executable(reader tests/win32/reader.cpp)
    target_link_libraries(reader PRIVATE oleacc ole32 oleaut32 uuid)
    target_link_options(reader PRIVATE -static -static-libgcc -static-libstdc++)
    fervolino_wine_e2e(e2e_screen_reader reader.py $<TARGET_FILE:reader>)

    # A run-time error: the program that every platform builds to provoke one, with the program's
    # resources.
    add_executable(failing WIN32 tests/failing.cpp ${CMAKE_CURRENT_BINARY_DIR}/fervolino.rc)
    target_link_libraries(failing PRIVATE fervolino_program)
    add_dependencies(failing carried_faces)
    target_link_options(failing PRIVATE ${fervolino_win32_link})
    add_test(NAME e2e_failure COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tests/e2e/failure.py
        --wine ${wine_prefix} $<TARGET_FILE:failing>)
    set_tests_properties(e2e_failure PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 150)
endif()

# The benchmark's baseline, a minimal Win32 window like the main window.
configure_file(bench/baseline_win32.rc.in baseline_win32.rc @ONLY)
add_executable(fervolino-baseline WIN32 bench/baseline_win32.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/baseline_win32.rc)
target_compile_definitions(fervolino-baseline PRIVATE UNICODE _UNICODE)
target_link_options(fervolino-baseline PRIVATE -static -s)
