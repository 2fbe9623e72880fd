# Warnings, sanitizers and the compiler cache for every target.

add_compile_options(-Wall -Wextra -Wpedantic)
# Plain functions with C names answer the platform's value types to C++ callers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-Wno-return-type-c-linkage)
endif()
# A precompiled header the compiler cannot use is an error, not a silently slower build. clang's
# would hold the time it was made, which no cached object could match.
if(ZELT_PCH)
    add_compile_options(-Winvalid-pch)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()
if(ZELT_WERROR)
    add_compile_options(-Werror)
endif()

if(ZELT_SANITIZE)
    string(REPLACE ";" "," _zelt_sanitizers "${ZELT_SANITIZERS}")
    set(_zelt_san -fsanitize=${_zelt_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_zelt_san})
    add_link_options(${_zelt_san})
    # The sanitizers' records of every global and every check hold addresses, half a million of them
    # in the larger libraries, which the loader would otherwise relocate one entry at a time at each
    # start of every program the tests run. Packed, they take a fraction of that.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZELT_PACKED_RELOCATIONS)
    if(ZELT_PACKED_RELOCATIONS)
        add_link_options("-Wl,-z,pack-relative-relocs")
    endif()
endif()

# The base directory makes cached objects reusable across clones in other folders. A precompiled
# header is made anew in each build folder, just before the sources that include it: its time says
# nothing of its contents, which ccache hashes.
find_program(ZELT_CCACHE ccache)
if(ZELT_CCACHE)
    # Kept in the cache too: scripts/compile-alone.py launches its compiles as the build does.
    set(ZELT_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ZELT_CCACHE}
        CACHE INTERNAL "The compiler launcher of every compile")
    set(CMAKE_C_COMPILER_LAUNCHER ${ZELT_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZELT_COMPILER_LAUNCHER})
else()
    unset(ZELT_COMPILER_LAUNCHER CACHE)
endif()
