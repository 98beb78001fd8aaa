# Writes a C++ source that holds files as byte arrays, so that the page needs no file but its own.
# cmake -DOUTPUT=embedded.cpp -DFILES="name=path;..." -P embed.cmake
set(arrays "")
set(entries "")
set(number 0)
foreach(item ${FILES})
    string(FIND "${item}" "=" at)
    string(SUBSTRING "${item}" 0 ${at} name)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${item}" ${from} -1 path)
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "constexpr unsigned char file${number}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "        {\"${name}\", {file${number}, sizeof file${number}}},\n")
    math(EXPR number "${number} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by platform/web/embed.cmake at build time; not to be edited.
#include \"platform/web/embedded.h\"

namespace web {

namespace {
${arrays}
} // namespace

const std::array<Embedded, ${number}> embedded = {{
${entries}}};

} // namespace web
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
