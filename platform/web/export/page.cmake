# Writes the page, index.html, with the address of the site it is served from in its link preview:
# og:url and og:image absolute under SITE_URL, or relative to the page without it; the names of
# the pictures that the program asks the page for, FILES; and the language of its texts, LANGUAGE
# (BCP 47, "pt-BR"), which the link preview names as a locale ("pt_BR").
# cmake -DTEMPLATE=index.html -DOUTPUT=site/index.html -DFILES=a.jpg;b.gif -DLANGUAGE=pt-BR
#     [-DSITE_URL=https://...] -P page.cmake
if(SITE_URL)
    # Only a plain http(s) address: it goes into an attribute of the page as it is.
    if(NOT SITE_URL MATCHES "^https?://[A-Za-z0-9._~:/@!$()*+,;=%-]+$")
        message(FATAL_ERROR "FERVOLINO_SITE_URL is no plain http(s) address: ${SITE_URL}")
    endif()
    string(REGEX REPLACE "/+$" "" FERVOLINO_PAGE_URL "${SITE_URL}")
    string(APPEND FERVOLINO_PAGE_URL "/")
else()
    set(FERVOLINO_PAGE_URL "./")
endif()
list(JOIN FILES " " FERVOLINO_PAGE_FILES)
set(FERVOLINO_LANGUAGE "${LANGUAGE}")
string(REPLACE "-" "_" FERVOLINO_LOCALE "${LANGUAGE}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
