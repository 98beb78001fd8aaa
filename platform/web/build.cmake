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

add_executable(fervolino app/main.cpp)
target_link_libraries(fervolino PRIVATE fervolino_forms)
set_target_properties(fervolino PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site}
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/desktop.js)
target_link_options(fervolino PRIVATE -Os -fno-exceptions -sASYNCIFY -sENVIRONMENT=web
    -sMALLOC=emmalloc -sTOTAL_STACK=256KB -sINITIAL_MEMORY=2MB -sALLOW_MEMORY_GROWTH
    -sEXPORTED_FUNCTIONS=_main,_fervolino_event
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/desktop.js")

# The page, and the licence of the fonts that it carries.
add_custom_command(OUTPUT ${site}/index.html ${site}/LICENSE-fonts.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/web/index.html ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/web/LICENSE-fonts.txt
        ${site}/LICENSE-fonts.txt
    DEPENDS platform/web/index.html platform/web/LICENSE-fonts.txt VERBATIM)
add_custom_target(site ALL DEPENDS ${site}/index.html ${site}/LICENSE-fonts.txt)

# Tests, in Debian's Chromium with puppeteer-core (npm ci in tests/web, which script/setup does).
include(CTest)
if(BUILD_TESTING)
    find_program(NODE node REQUIRED)
    add_test(NAME site COMMAND ${PROJECT_SOURCE_DIR}/tests/web/site.sh ${site})
    add_test(NAME web_page COMMAND ${NODE} --test ${PROJECT_SOURCE_DIR}/tests/web/page.test.mjs)
    set_tests_properties(web_page PROPERTIES ENVIRONMENT FERVOLINO_SITE=${site} TIMEOUT 400)
endif()
