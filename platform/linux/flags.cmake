# Compiler and linker settings of the Qt build, for every target that it builds.

# Debian's hardening: position-independent executables, full RELRO with immediate binding, stack
# protection and fortified library calls.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
if(NOT FERVOLINO_SANITIZE)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro,-z,now)

option(FERVOLINO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(FERVOLINO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# No run path: every library comes from the system's own folders. Qt's project set-up would give
# the build a padded empty one, which the loader reads as the working folder, and the installed
# program one that it does not need.
set(CMAKE_SKIP_RPATH ON)
