# The program as a web page: fervolino.js and fervolino.wasm beside index.html in one folder of
# static files, with the pictures and the fonts inside the WebAssembly.
find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(FERVOLINO_FONT_FOLDER /usr/share/fonts/truetype/liberation CACHE PATH
    "Where the Liberation faces that the web fonts are made from are")
set(site ${CMAKE_CURRENT_BINARY_DIR}/site)
set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(font_files ${fonts}/sans-narrow-bold.woff2 ${fonts}/sans-regular.woff2 ${fonts}/sans-bold.woff2)
add_custom_command(OUTPUT ${font_files}
    COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/platform/web/fonts.py ${FERVOLINO_FONT_FOLDER} ${fonts}
    DEPENDS platform/web/fonts.py VERBATIM)

set(embedded_files
    "fervolino.ico=${PROJECT_SOURCE_DIR}/resources/fervolino.ico"
    "reward.jpg=${PROJECT_SOURCE_DIR}/resources/reward.jpg"
    "about.gif=${PROJECT_SOURCE_DIR}/resources/about.gif"
    "sans-narrow-bold.woff2=${fonts}/sans-narrow-bold.woff2"
    "sans-regular.woff2=${fonts}/sans-regular.woff2"
    "sans-bold.woff2=${fonts}/sans-bold.woff2")
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/embedded.cpp
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embedded.cpp
        "-DFILES=${embedded_files}" -P ${PROJECT_SOURCE_DIR}/platform/web/embed.cmake
    DEPENDS platform/web/embed.cmake ${FERVOLINO_PICTURES} ${font_files} VERBATIM)

target_sources(fervolino_forms PRIVATE
    platform/web/application.cpp
    platform/web/boxes.cpp
    platform/web/embedded.h
    platform/web/fonts.h
    platform/web/window.cpp platform/web/window.h
    ${CMAKE_CURRENT_BINARY_DIR}/embedded.cpp
)
target_compile_options(fervolino_forms PUBLIC -Os -fno-exceptions)

# A program of the page: fervolino.js and fervolino.wasm in a folder.
function(fervolino_page_program target source folder)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE fervolino_forms)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME fervolino SUFFIX ".js"
        RUNTIME_OUTPUT_DIRECTORY ${folder} LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/desktop.js)
    target_link_options(${target} PRIVATE -Os -fno-exceptions -sASYNCIFY -sENVIRONMENT=web
        -sMALLOC=emmalloc -sTOTAL_STACK=256KB -sINITIAL_MEMORY=2MB -sALLOW_MEMORY_GROWTH
        -sEXPORTED_FUNCTIONS=_main,_fervolino_event
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/desktop.js")
endfunction()
fervolino_page_program(fervolino app/main.cpp ${site})

# The address that the page is served from: the link preview's og:url and og:image are made
# absolute with it, as the sites that draw previews want. Without it they are relative to the page.
set(FERVOLINO_SITE_URL "" CACHE STRING "The page's address, https://.../, for its link preview")
add_custom_command(OUTPUT ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/platform/web/index.html
        -DOUTPUT=${site}/index.html "-DSITE_URL=${FERVOLINO_SITE_URL}"
        -P ${PROJECT_SOURCE_DIR}/platform/web/page.cmake
    DEPENDS platform/web/index.html platform/web/page.cmake VERBATIM)

# The page's other files, each by the name that the page knows it by.
set(site_files
    "fervolino.css=platform/web/fervolino.css"
    "start.js=platform/web/start.js"
    "manifest.webmanifest=platform/web/manifest.webmanifest"
    "_headers=platform/web/_headers"
    "LICENSE-fonts.txt=platform/web/LICENSE-fonts.txt"
    "icon-192.png=resources/icons/fervolino-192.png"
    "icon-512.png=resources/icons/fervolino-512.png"
    "icon-maskable-512.png=resources/icons/fervolino-maskable-512.png"
    "apple-touch-icon.png=resources/icons/fervolino-touch-180.png"
    "preview.png=resources/preview.png")
set(copied "")
foreach(item ${site_files})
    string(REPLACE "=" ";" pair "${item}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    add_custom_command(OUTPUT ${site}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${site}/${name}
        DEPENDS ${source} VERBATIM)
    list(APPEND copied ${site}/${name})
endforeach()

# The worker that keeps the page for offline play, named after everything else in the folder.
add_custom_command(OUTPUT ${site}/sw.js
    COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/platform/web/precache.py
        ${PROJECT_SOURCE_DIR}/platform/web/sw.js ${site}
    DEPENDS platform/web/precache.py platform/web/sw.js ${copied} ${site}/index.html fervolino
    VERBATIM)
# The page as one file that plays from file://, beside the folder, not in it, so that the folder
# keeps its strict security policy.
set(single ${CMAKE_CURRENT_BINARY_DIR}/fervolino.html)
add_custom_command(OUTPUT ${single}
    COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/platform/web/single.py ${site} ${single}
    DEPENDS platform/web/single.py ${copied} ${site}/index.html fervolino VERBATIM)
add_custom_target(site ALL DEPENDS ${site}/sw.js ${single})

# Tests: the folder and the single file from outside, then the page end to end in each browser
# engine, Debian's Chromium, Firefox and WebKitGTK, through the npm packages of tests/web (npm ci
# there, which script/setup does).
include(CTest)
if(BUILD_TESTING)
    find_program(NODE node REQUIRED)
    # The program that provokes a run-time error, in a page of its own.
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/probe)
    fervolino_page_program(failing tests/failing.cpp ${probe})
    add_custom_command(OUTPUT ${probe}/sw.js
        COMMAND ${CMAKE_COMMAND} -E copy ${site}/index.html ${site}/start.js ${site}/fervolino.css
            ${probe}
        COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/platform/web/precache.py
            ${PROJECT_SOURCE_DIR}/platform/web/sw.js ${probe}
        DEPENDS ${site}/index.html ${site}/start.js ${site}/fervolino.css failing
            platform/web/precache.py platform/web/sw.js VERBATIM)
    add_custom_target(probe_page ALL DEPENDS ${probe}/sw.js)
    add_test(NAME site COMMAND ${PROJECT_SOURCE_DIR}/tests/web/site.sh ${site} ${single})
    add_test(NAME site_url COMMAND ${PROJECT_SOURCE_DIR}/tests/web/site_url.sh
        ${PROJECT_SOURCE_DIR}/platform/web)
    set(web_tests page.test.mjs storm.test.mjs app.test.mjs reader.test.mjs)
    list(TRANSFORM web_tests PREPEND ${PROJECT_SOURCE_DIR}/tests/web/)
    foreach(engine chromium firefox webkit)
        add_test(NAME web_${engine} COMMAND ${NODE} --test --test-concurrency=1 ${web_tests})
        set_tests_properties(web_${engine} PROPERTIES TIMEOUT 600
            ENVIRONMENT "FERVOLINO_ENGINE=${engine};FERVOLINO_SITE=${site};FERVOLINO_SINGLE=${single};FERVOLINO_PROBE=${probe}")
    endforeach()
    add_test(NAME web_lighthouse COMMAND ${NODE} --test --test-concurrency=1
        ${PROJECT_SOURCE_DIR}/tests/web/lighthouse.test.mjs)
    set_tests_properties(web_lighthouse PROPERTIES TIMEOUT 400 ENVIRONMENT "FERVOLINO_SITE=${site}")
endif()
