# The program as a web page: a folder of static files (build/web/site), each file that the page
# loads named after a hash of its content, and beside it the same page as one file.
find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(NODE node REQUIRED)
# Three parts, as a driver folder keeps them: the backend's C++ here, what the browser loads in
# page/, and what builds the site from the program in export/.
set(web ${PROJECT_SOURCE_DIR}/platform/web)
set(web_page ${web}/page)
set(web_export ${web}/export)

target_sources(fervolino_forms PRIVATE
    platform/web/application.cpp
    platform/web/boundary.cpp platform/web/boundary.h
    platform/web/boxes.cpp
    platform/web/fonts.h
    platform/web/texts.h
    platform/web/window.cpp platform/web/window.h
)
target_compile_options(fervolino_forms PUBLIC -Os -fno-exceptions)

find_program(ESBUILD esbuild REQUIRED)

# The page's constants, the numbers that cross between the program and its script, written from
# the C++ by a tool of the build run under node, as a module of the page's script.
add_executable(fervolino-constants platform/web/export/constants.cpp)
target_link_libraries(fervolino-constants PRIVATE fervolino_forms)
target_compile_options(fervolino-constants PRIVATE -Werror=switch)
set_target_properties(fervolino-constants PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tools)
target_link_options(fervolino-constants PRIVATE -Os -fno-exceptions -sENVIRONMENT=node)

# The faces that the page carries, which fonts.py makes below, and their list with their measures.
set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(faces ${fonts}/faces.json)

# The page's script: the modules of desktop/, each of one concern, with the constants and the
# faces' measures beside them, joined by esbuild from bridge.js, the program's way into the page,
# by what each imports.
file(GLOB desktop_modules CONFIGURE_DEPENDS ${web_page}/desktop/*.js)
set(desktop_folder ${CMAKE_CURRENT_BINARY_DIR}/desktop)
set(desktop_script ${CMAKE_CURRENT_BINARY_DIR}/desktop.js)
add_custom_command(OUTPUT ${desktop_script}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${web_page}/desktop ${desktop_folder}
    COMMAND ${NODE} --no-experimental-fetch $<TARGET_FILE:fervolino-constants> > ${desktop_folder}/boundary.js
    COMMAND ${CMAKE_COMMAND} -E copy ${faces} ${desktop_folder}/faces.json
    COMMAND ${ESBUILD} ${desktop_folder}/bridge.js --bundle --format=iife --minify --charset=utf8
        --log-level=warning --outfile=${desktop_script}
    DEPENDS ${desktop_modules} fervolino-constants ${faces} VERBATIM)
# The scripts that the page runs itself, the start script and the one that asks for the program,
# as short as they can be.
foreach(script start ask)
    set(${script}_script ${CMAKE_CURRENT_BINARY_DIR}/${script}.js)
    add_custom_command(OUTPUT ${${script}_script}
        COMMAND ${ESBUILD} ${web_page}/${script}.js --minify --charset=utf8 --log-level=warning
            --outfile=${${script}_script}
        DEPENDS ${web_page}/${script}.js VERBATIM)
endforeach()

# The page's style, minified the same way.
set(style ${CMAKE_CURRENT_BINARY_DIR}/fervolino.css)
add_custom_command(OUTPUT ${style}
    COMMAND ${ESBUILD} ${web_page}/fervolino.css --minify --charset=utf8 --log-level=warning
        --outfile=${style}
    DEPENDS ${web_page}/fervolino.css VERBATIM)

# A program of the page: its script and its WebAssembly in a folder. Its script makes the program
# (FervolinoProgram), which the start script starts once the page's own script, which it calls
# into, has run; minified after the link, with every name mangled but that one.
# The program suspends only in a box, in the wait for the faces at its start, and in the halt at its
# end: Asyncify instruments the functions on the way to those, the calls of a handler among them,
# and leaves out the library's, which call no handler, though some of them make an indirect call
# (operator new its new-handler, stdio its writer).
function(fervolino_page_program target source folder)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARGN})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME fervolino SUFFIX ".js"
        RUNTIME_OUTPUT_DIRECTORY ${folder})
    target_link_options(${target} PRIVATE -Os -fno-exceptions -sASYNCIFY
        "-sASYNCIFY_REMOVE=[\"std::*\",\"operator*\",\"fflush\",\"fputs\",\"dynCall_*\",\"legalstub*\"]"
        -sENVIRONMENT=web
        -sMALLOC=emmalloc -sTOTAL_STACK=256KB -sINITIAL_MEMORY=2MB -sALLOW_MEMORY_GROWTH
        -sEXPORTED_FUNCTIONS=_main,_fervolino_event -sEXPORTED_RUNTIME_METHODS=HEAPU8
        -sMODULARIZE -sEXPORT_NAME=FervolinoProgram)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${ESBUILD} ${folder}/fervolino.js --minify --charset=utf8 --log-level=warning
            --allow-overwrite --outfile=${folder}/fervolino.js VERBATIM)
endfunction()
fervolino_page_program(fervolino program/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/program
    fervolino_program)
# The same program as JavaScript alone, for a browser that runs no WebAssembly: only such a browser
# asks for it.
fervolino_page_program(fervolino-fallback program/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/fallback
    fervolino_program)
# Its memory's first contents go inside its script, as one file: Emscripten before 3.1.55 (Debian
# 12's 3.1.6) writes them to a file of their own unless told not to, and later ones always keep
# them in the script and refuse the option.
target_link_options(fervolino-fallback PRIVATE -sWASM=0)
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.55)
    target_link_options(fervolino-fallback PRIVATE --memory-init-file 0)
endif()

# Every text that the program shows, with its face, listed by a tool of the build run under node,
# and the faces that the page carries, made from them with the sentences and labels of the page.
add_executable(fervolino-texts platform/web/export/texts.cpp)
target_link_libraries(fervolino-texts PRIVATE fervolino_program)
set_target_properties(fervolino-texts PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tools)
target_link_options(fervolino-texts PRIVATE -Os -fno-exceptions -sASYNCIFY -sENVIRONMENT=node)
set(texts ${CMAKE_CURRENT_BINARY_DIR}/texts.jsonl)
add_custom_command(OUTPUT ${texts}
    COMMAND ${NODE} --no-experimental-fetch $<TARGET_FILE:fervolino-texts> > ${texts}
    DEPENDS fervolino-texts VERBATIM)
# The faces are named in the program (fonts.h), so fonts.py lists what it made in faces.json.
set(page_texts ${web_page}/index.html)
set(licences ${PROJECT_SOURCE_DIR}/resources/licences)
add_custom_command(OUTPUT ${faces} ${fonts}/LICENSE-fonts.txt
    COMMAND ${SYSTEM_PYTHON} ${web_export}/fonts.py ${FERVOLINO_FONT_FOLDER} ${licences} ${texts} ${fonts}
        ${page_texts}
    DEPENDS ${web_export}/fonts.py ${PROJECT_SOURCE_DIR}/resources/faces.py ${texts} ${page_texts}
        ${licences}/liberation-1.txt
        ${licences}/liberation-2.txt VERBATIM)

# The address that the page is served from: the link preview's og:url and og:image are made
# absolute with it, as the sites that draw previews want. Without it they are relative to the page.
set(FERVOLINO_SITE_URL "" CACHE STRING "The page's address, https://.../, for its link preview")
set(page ${CMAKE_CURRENT_BINARY_DIR}/page/index.html)
# The pictures, by the names that the program asks the page for them by.
set(pictures "")
set(picture_files "")
foreach(picture ${FERVOLINO_PICTURES})
    get_filename_component(name ${picture} NAME)
    list(APPEND pictures ${name})
    list(APPEND picture_files "${name}=${picture}")
endforeach()
add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_page}/index.html -DOUTPUT=${page}
        "-DSITE_URL=${FERVOLINO_SITE_URL}" "-DFILES=${pictures}" -DLANGUAGE=${FERVOLINO_LANGUAGE}
        -P ${web_export}/page.cmake
    DEPENDS ${web_page}/index.html ${web_export}/page.cmake VERBATIM)

# The page's first frame: the main window as the program first shows it, drawn at build time by
# the program itself, built for node, over the page's own script (first-frame.mjs).
add_executable(fervolino-frame program/main.cpp)
target_link_libraries(fervolino-frame PRIVATE fervolino_program)
set_target_properties(fervolino-frame PROPERTIES OUTPUT_NAME fervolino-frame SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tools)
target_link_options(fervolino-frame PRIVATE -Os -fno-exceptions -sASYNCIFY -sENVIRONMENT=node
    -sEXPORTED_FUNCTIONS=_main,_fervolino_event)
set(first_frame ${CMAKE_CURRENT_BINARY_DIR}/first-frame.json)
add_custom_command(OUTPUT ${first_frame}
    COMMAND ${NODE} --no-experimental-fetch ${web_export}/first-frame.mjs ${page} ${style}
        ${desktop_script} $<TARGET_FILE:fervolino-frame> ${first_frame}
    DEPENDS ${web_export}/first-frame.mjs ${page} ${style} ${desktop_script} fervolino-frame
        ${faces} VERBATIM)

# The folder's files, each by the name that the page knows it by, with a program's script and
# WebAssembly from PROGRAM; site.py renames them and writes the page, the worker and the headers.
set(site_files
    "index.html=${page}"
    "fervolino.css=${style}"
    "start.js=${start_script}"
    "ask.js=${ask_script}"
    "desktop.js=${desktop_script}"
    "sw.js=${web_page}/sw.js"
    "manifest.webmanifest=${web_page}/manifest.webmanifest"
    "_headers=${web_page}/_headers"
    "LICENSE-fonts.txt=${fonts}/LICENSE-fonts.txt"
    "icon-192.png=${PROJECT_SOURCE_DIR}/resources/icons/fervolino-192.png"
    "icon-512.png=${PROJECT_SOURCE_DIR}/resources/icons/fervolino-512.png"
    "icon-maskable-512.png=${PROJECT_SOURCE_DIR}/resources/icons/fervolino-maskable-512.png"
    "apple-touch-icon.png=${PROJECT_SOURCE_DIR}/resources/icons/fervolino-touch-180.png"
    "preview.png=${PROJECT_SOURCE_DIR}/resources/preview.png"
    ${picture_files})
set(site_sources ${faces} ${first_frame})
foreach(item ${site_files})
    string(REGEX REPLACE "^[^=]*=" "" source "${item}")
    list(APPEND site_sources ${source})
endforeach()
# A site of a program, with the first frame of this program's main window and the same program as
# JavaScript alone where it has them (FALLBACK).
function(fervolino_site folder program target)
    set(program_folder $<TARGET_FILE_DIR:${program}>)
    set(frame "")
    set(fallback "")
    if(ARGC GREATER 3)
        set(frame --first-frame ${first_frame})
        set(fallback "fervolino-fallback.js=$<TARGET_FILE_DIR:${ARGV3}>/fervolino.js")
    endif()
    add_custom_command(OUTPUT ${folder}/index.html
        COMMAND ${SYSTEM_PYTHON} ${web_export}/site.py ${folder} --faces ${faces} ${frame} ${site_files}
            "fervolino.js=${program_folder}/fervolino.js"
            "fervolino.wasm=${program_folder}/fervolino.wasm" ${fallback}
        DEPENDS ${web_export}/site.py ${site_sources} ${program} ${ARGV3} VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${folder}/index.html)
endfunction()
set(site ${CMAKE_CURRENT_BINARY_DIR}/site)
fervolino_site(${site} fervolino site fervolino-fallback)

# The page as one file that plays from file://, beside the folder, not in it, so that the folder
# keeps its strict security policy.
set(single ${CMAKE_CURRENT_BINARY_DIR}/fervolino.html)
add_custom_command(OUTPUT ${single}
    COMMAND ${SYSTEM_PYTHON} ${web_export}/single.py ${site} ${single}
    DEPENDS ${web_export}/single.py ${site}/index.html VERBATIM)
add_custom_target(single ALL DEPENDS ${single})

# Tests: the folder and the single file from outside, then the page end to end in each browser
# engine, Debian's Chromium, Firefox and WebKitGTK, through the npm packages of tests/web (npm ci
# there, which script/setup does).
include(CTest)
if(BUILD_TESTING)
    # The program that provokes a run-time error, in a page of its own.
    fervolino_page_program(failing tests/failing.cpp ${CMAKE_CURRENT_BINARY_DIR}/probe-program fervolino_program)
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/probe)
    fervolino_site(${probe} failing probe_page)
    # The program, and the probe, with Asyncify's own checks: a box put up, or any other suspension,
    # from a function that Asyncify left as it was traps, and the page suite, played over them,
    # fails.
    fervolino_page_program(fervolino-checked program/main.cpp
        ${CMAKE_CURRENT_BINARY_DIR}/checked-program fervolino_program)
    target_link_options(fervolino-checked PRIVATE -sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts)
    target_link_options(failing PRIVATE -sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts)
    set(checked ${CMAKE_CURRENT_BINARY_DIR}/checked)
    fervolino_site(${checked} fervolino-checked checked_page fervolino-fallback)
    add_test(NAME site COMMAND ${PROJECT_SOURCE_DIR}/tests/web/site.sh ${site} ${single})
    add_test(NAME reproducible COMMAND ${PROJECT_SOURCE_DIR}/tests/reproducible.sh web
        ${CMAKE_CURRENT_BINARY_DIR} ${FERVOLINO_SOURCE_DATE_EPOCH})
    set_tests_properties(reproducible PROPERTIES TIMEOUT 600 FIXTURES_SETUP again)
    # The next release, made in the copy that the reproducible test built.
    add_test(NAME release COMMAND ${PROJECT_SOURCE_DIR}/tests/release.sh web ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(release PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED again)
    add_test(NAME site_url COMMAND ${PROJECT_SOURCE_DIR}/tests/web/site_url.sh ${web})
    add_test(NAME web_html COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tests/web/valid.mjs
        ${PROJECT_SOURCE_DIR}/tests/web/node_modules/vnu-jar/build/dist/vnu.jar ${site} ${single})
    # A suite of tests/web in an engine, over a site, as a test of its own, so that they run side
    # by side; a browser runs in several processes, so CTest counts two processors for each.
    function(fervolino_web_test name suite engine site)
        add_test(NAME ${name} COMMAND ${NODE} --test --test-concurrency=1
            ${PROJECT_SOURCE_DIR}/tests/web/${suite}.test.mjs)
        set_tests_properties(${name} PROPERTIES TIMEOUT 600 PROCESSORS 2
            ENVIRONMENT "FERVOLINO_ENGINE=${engine};FERVOLINO_SITE=${site};FERVOLINO_SINGLE=${single};FERVOLINO_PROBE=${probe};FERVOLINO_TEXTS=${texts}")
    endfunction()
    foreach(engine chromium firefox webkit)
        foreach(suite page frame storm app reader)
            fervolino_web_test(web_${engine}_${suite} ${suite} ${engine} ${site})
        endforeach()
    endforeach()
    fervolino_web_test(web_chromium_checked page chromium ${checked})
    # The README's pictures and the link preview, taken again and compared with those committed.
    set(pictures ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    add_test(NAME pictures_taken COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tests/web/screenshots.mjs
        ${site} ${pictures} ${pictures}/preview.png)
    set_tests_properties(pictures_taken PROPERTIES FIXTURES_SETUP pictures TIMEOUT 150 PROCESSORS 2)
    add_test(NAME pictures COMMAND ${PROJECT_SOURCE_DIR}/tests/pictures.sh ${pictures})
    set_tests_properties(pictures PROPERTIES FIXTURES_REQUIRED pictures SKIP_RETURN_CODE 77)
    # What a screen reader, Orca, says as the joke is played on the page, in the engines that it
    # reads on the Linux accessibility bus: the desktop build's scenario, given the page.
    foreach(engine firefox webkit)
        add_test(NAME web_${engine}_hearing COMMAND ${SYSTEM_PYTHON}
            ${PROJECT_SOURCE_DIR}/tests/e2e/hearing.py --page ${engine} ${site})
        set_tests_properties(web_${engine}_hearing PROPERTIES TIMEOUT 300 PROCESSORS 2)
    endforeach()
    add_test(NAME web_lighthouse COMMAND ${NODE} --test --test-concurrency=1
        ${PROJECT_SOURCE_DIR}/tests/web/lighthouse.test.mjs)
    set_tests_properties(web_lighthouse PROPERTIES TIMEOUT 400 PROCESSORS 2 ENVIRONMENT "FERVOLINO_SITE=${site}")
endif()
