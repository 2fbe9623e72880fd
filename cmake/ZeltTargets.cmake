# Helpers that give every library the same shape:
#   <dir>/include/<prefix>/...   public headers
#   <dir>/src/...                sources
#   <dir>/tests/*.cpp|*.c        GoogleTest tests, one executable per folder
#   <dir>/resources/...          images and interface files, kept beside the shared library

include(GNUInstallDirs)

# zelt_sources(<out-var> <dir>...): the sources under each <dir>/src.
function(zelt_sources out)
    set(all)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/src/*.cpp ${dir}/src/*.c)
        list(APPEND all ${found})
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# zelt_library(<name> DIRS <dir>... [LINKS <lib>...] [PRIVATE_LINKS <lib>...] [STATIC] [PARTS <part>...])
# The public include path of a library is its own include/ folders only, so a
# library can include the headers of what it links and of nothing above it.
# With PARTS, the library is made of those object libraries (zelt_library_part), one for each of its
# DIRS, instead of compiling the folders' sources itself.
function(zelt_library name)
    cmake_parse_arguments(ARG "STATIC" "" "DIRS;LINKS;PRIVATE_LINKS;PARTS" ${ARGN})
    if(ARG_PARTS)
        set(sources)
        foreach(part IN LISTS ARG_PARTS)
            list(APPEND sources $<TARGET_OBJECTS:${part}>)
        endforeach()
    else()
        zelt_sources(sources ${ARG_DIRS})
    endif()
    if(ARG_STATIC)
        add_library(${name} STATIC ${sources})
    else()
        add_library(${name} SHARED ${sources})
    endif()
    foreach(dir IN LISTS ARG_DIRS)
        if(ARG_PARTS)
            target_include_directories(${name} PUBLIC ${dir}/include)
        else()
            target_include_directories(${name} PUBLIC ${dir}/include PRIVATE ${dir}/src)
        endif()
    endforeach()
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    if(NOT ARG_PARTS)
        zelt_precompile(${name})
    endif()
    zelt_version_source(${name})
    if(NOT ARG_STATIC)
        zelt_resources(${name} ${ARG_DIRS})
        zelt_install(${name} ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
    endif()
endfunction()

# zelt_library_part(<name> <dir> [LINKS <lib-or-part>...]): an object library of the sources under
# <dir>/src, for one shared library made of parts. It sees <dir>/include, <dir>/src and what it
# links, so a part sees the headers of the parts it links and of nothing above it.
function(zelt_library_part name dir)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    zelt_sources(sources ${dir})
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${dir}/include PRIVATE ${dir}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    zelt_precompile(${name})
endfunction()

# zelt_resources(<name> <dir>...): a library's bundle is the directory of its shared object, so the
# files under each <dir>/resources are copied to "Resources" there, where pf::Bundle::forType finds
# them in the build tree, and installed to "Resources" in the library's installed bundle.
function(zelt_resources name)
    get_target_property(output ${name} LIBRARY_OUTPUT_DIRECTORY)
    if(NOT output)
        set(output ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(copies)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/resources/*)
        foreach(file IN LISTS found)
            file(RELATIVE_PATH relative ${dir}/resources ${file})
            set(copy ${output}/Resources/${relative})
            add_custom_command(OUTPUT ${copy}
                COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy}
                DEPENDS ${file} VERBATIM)
            list(APPEND copies ${copy})
        endforeach()
        if(found)
            install(DIRECTORY ${dir}/resources/
                DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelt/${name}/Resources COMPONENT ${name})
        endif()
    endforeach()
    if(copies)
        add_custom_target(${name}_resources DEPENDS ${copies})
        add_dependencies(${name} ${name}_resources)
    endif()
endfunction()

# zelt_install(<name> <linked>...): each shared library is installed as a bundle of its own,
# <libdir>/zelt/<name>/ holding the library and its "Resources", in the install component <name>.
# Its run path names the bundles of the libraries of ours it links.
function(zelt_install name)
    set(runpath)
    get_property(ours GLOBAL PROPERTY ZELT_SHARED_LIBRARIES)
    foreach(lib IN LISTS ARGN)
        if(lib IN_LIST ours)
            list(APPEND runpath "$ORIGIN/../${lib}")
        endif()
    endforeach()
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "${runpath}")
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelt/${name} COMPONENT ${name})
    set_property(GLOBAL APPEND PROPERTY ZELT_SHARED_LIBRARIES ${name})
endfunction()

# Every library answers its version through <name>Version(), so the tests can
# check that it links.
function(zelt_version_source name)
    set(ZELT_LIBRARY ${name})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}Version.c)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.c.in ${file} @ONLY)
    target_sources(${name} PRIVATE ${file})
endfunction()

# zelt_tests(<slug> <dir> LINKS <lib>... [ALONE <file>...] [SHARDS <n>] [APART <test>...] [SECONDS <s>]
#            [DISPLAY] [ENVIRONMENT <var=value>...]):
# one test executable from <dir>/tests, registered with CTest as "<slug>". The files named in ALONE
# are never compiled with others in a unity build (ZELT_UNITY), as they define a file-local name that
# another test file defines too. A program with SHARDS runs as that many CTest entries,
# "<slug>:1" to "<slug>:<n>", each running its share of the cases: for the programs that mostly wait
# on a display, so that they do not make the whole run wait. Each test named in APART (a GoogleTest
# filter) runs as an entry of its own, "<slug>:<last part of its name>", and in no shard: a test that
# alone takes as long as a shard would make its shard the run's end. SECONDS, about how long an entry runs
# among all the others, has CTest start the longest first. CTest takes it over what earlier runs
# measured, so it is kept near what the entries take: an entry started late that runs long is the
# run's end. A DISPLAY program drives
# windows on a virtual display of its own: each entry counts for ZELT_DISPLAY_PROCESSORS processors,
# the programs it starts beside it (the display, its window manager, the program it plays), so that
# `ctest -j <n>` runs no more of them at once than n processors serve.
set(ZELT_DISPLAY_PROCESSORS 1)
function(zelt_tests slug dir)
    if(NOT ZELT_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "DISPLAY" "SHARDS;SECONDS" "LINKS;ALONE;APART;ENVIRONMENT" ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.c)
    if(NOT found)
        return()
    endif()
    add_executable(${slug}_tests ${found})
    if(ZELT_SANITIZE AND "address" IN_LIST ZELT_SANITIZERS)
        target_sources(${slug}_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.c)
    endif()
    target_include_directories(${slug}_tests PRIVATE ${dir}/tests)
    zelt_link(${slug}_tests ${ARG_LINKS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${slug}_tests PRIVATE ZELT_VERSION="${PROJECT_VERSION}")
    zelt_precompile_tests(${slug}_tests ${ARG_LINKS})
    zelt_unity_tests(${slug}_tests ${dir}/tests ${ARG_LINKS} ALONE ${ARG_ALONE})
    # One CTest entry per program (or shard): a sanitizer build pays a large start-up cost per
    # process, which one process per case would pay hundreds of times.
    set(entries ${slug})
    set(environment ${ARG_ENVIRONMENT})
    if(ARG_APART)
        list(JOIN ARG_APART ":" apart)
        list(APPEND environment "GTEST_FILTER=-${apart}")
    endif()
    if(ARG_SHARDS GREATER 1)
        set(entries)
        foreach(shard RANGE 1 ${ARG_SHARDS})
            math(EXPR index "${shard} - 1")
            zelt_test_entry(${slug}:${shard} ${slug}_tests
                "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
            list(APPEND entries ${slug}:${shard})
        endforeach()
    else()
        zelt_test_entry(${slug} ${slug}_tests "${environment}")
    endif()
    foreach(test IN LISTS ARG_APART)
        string(REGEX REPLACE "^.*[./]" "" name "${test}")
        set(environment ${ARG_ENVIRONMENT} GTEST_FILTER=${test})
        zelt_test_entry(${slug}:${name} ${slug}_tests "${environment}")
        list(APPEND entries ${slug}:${name})
    endforeach()
    if(ARG_SECONDS)
        set_tests_properties(${entries} PROPERTIES COST ${ARG_SECONDS})
    endif()
    if(ARG_DISPLAY)
        set_tests_properties(${entries} PROPERTIES PROCESSORS ${ZELT_DISPLAY_PROCESSORS} LABELS display)
    endif()
endfunction()

# zelt_test_entry(<name> <program> <var=value;...>): a CTest entry running <program>, its tests in
# an order shuffled anew at each run with the seed printed first (cmake/Shuffled.sh), so that a test
# that depends on another's leftovers shows. Each entry has a defaults folder and a temporary folder
# of its own, where untitled documents live; the last test finds them all gone.
function(zelt_test_entry name program environment)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/Shuffled.sh $<TARGET_FILE:${program}> --gtest_brief=1)
    list(PREPEND environment ZELT_SOURCE_DIR=${PROJECT_SOURCE_DIR})
    string(REPLACE ":" "-" folder ${name})
    set(temporary ${CMAKE_CURRENT_BINARY_DIR}/${folder}-tmp)
    file(MAKE_DIRECTORY ${temporary})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        ENVIRONMENT_MODIFICATION
            "PF_DEFAULTS_DIR=set:${CMAKE_CURRENT_BINARY_DIR}/${folder}-defaults;TMPDIR=set:${temporary}"
        FIXTURES_REQUIRED zelt_temporary_folders)
    set_property(GLOBAL APPEND PROPERTY ZELT_TEMPORARY_FOLDERS ${temporary})
    get_property(checked GLOBAL PROPERTY ZELT_TEMPORARY_FOLDERS_CHECKED)
    if(NOT checked)
        set_property(GLOBAL PROPERTY ZELT_TEMPORARY_FOLDERS_CHECKED ON)
        add_test(NAME no_untitled_documents_left
            COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_BINARY_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/NoUntitledDocumentsLeft.cmake)
        set_tests_properties(no_untitled_documents_left PROPERTIES FIXTURES_CLEANUP zelt_temporary_folders)
    endif()
endfunction()

# zelt_unity_tests(<target> <tests-dir> <linked>... ALONE <file>...): with ZELT_UNITY, the test
# files are compiled a few at a time as one source, which parses and generates the standard library's
# and GoogleTest's templates once for the batch instead of once a file. Batches of eight keep every
# core busy. A program that takes a system package's flags stays one file at a time: the X11 headers'
# macros (None, Bool, Status) would reach the files after theirs. C sources, few and small, stay
# alone.
function(zelt_unity_tests target tests)
    cmake_parse_arguments(ARG "" "" "ALONE" ${ARGN})
    if(NOT ZELT_UNITY OR ARG_UNPARSED_ARGUMENTS MATCHES "(^|;)PkgConfig::")
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 8)
    set(alone)
    foreach(file IN LISTS ARG_ALONE)
        if(NOT EXISTS ${tests}/${file})
            message(FATAL_ERROR "${target}: no test file ${file} to compile alone")
        endif()
        list(APPEND alone ${tests}/${file})
    endforeach()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.c$")
    set_source_files_properties(${alone} ${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# zelt_link(<target> <lib>...): links privately. Nothing relies on static
# initialisers, so a static library is linked as any other.
function(zelt_link target)
    target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Precompiled headers (ZELT_PCH): the standard library's most included headers, and GoogleTest's
# for the test programs, are parsed once per library and once for all the test programs instead of
# in every source. Only system headers go in: the compiler reports nothing from a precompiled header,
# so a header of ours there would lose its warnings. Only the clang build precompiles: GCC loads its
# much larger headers whole into every source, which made the sanitizer build slower, not faster.
set(ZELT_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <map> <memory> <optional> <string> <string_view> <unordered_map> <utility> <vector>)
set(ZELT_PCH_GTEST <gtest/gtest.h>)

# zelt_pch_headers(<out-var> <header>...): the headers for the C++ sources only.
function(zelt_pch_headers out)
    set(list)
    foreach(header IN LISTS ARGN)
        list(APPEND list "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    set(${out} ${list} PARENT_SCOPE)
endfunction()

# zelt_precompile(<target>): a library's own header, made with its own flags.
function(zelt_precompile target)
    if(NOT ZELT_PCH)
        return()
    endif()
    zelt_pch_headers(headers ${ZELT_PCH_STD})
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL APPEND PROPERTY ZELT_PCH_TARGETS ${target})
endfunction()

# zelt_precompile_tests(<target> <linked>...): the test programs share one header. A program that
# links a system library's package takes its compile flags too (GTK's -pthread), with which the
# shared header would be refused: it makes its own.
function(zelt_precompile_tests target)
    if(NOT ZELT_PCH)
        return()
    endif()
    zelt_pch_headers(headers ${ZELT_PCH_STD} ${ZELT_PCH_GTEST})
    if(ARGN MATCHES "(^|;)PkgConfig::")
        target_precompile_headers(${target} PRIVATE ${headers})
        set_property(GLOBAL APPEND PROPERTY ZELT_PCH_TARGETS ${target})
        return()
    endif()
    set(donor zelt_tests_pch)
    if(NOT TARGET ${donor})
        set(source ${PROJECT_BINARY_DIR}/${donor}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own object.\n")
        add_library(${donor} OBJECT ${source})
        zelt_link(${donor} GTest::gmock GTest::gtest)
        # The same definitions and code model as every test program, or the compiler could not
        # use the header.
        target_compile_definitions(${donor} PRIVATE ZELT_VERSION="${PROJECT_VERSION}")
        set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${donor} PRIVATE -fPIE)
        target_precompile_headers(${donor} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    set_property(GLOBAL APPEND PROPERTY ZELT_PCH_TARGETS ${target})
endfunction()

# The headers are C++ only, and a source compiled with options of its own cannot use a header made
# without them.
function(zelt_pch_exceptions)
    get_property(targets GLOBAL PROPERTY ZELT_PCH_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            get_source_file_property(options ${source} DIRECTORY ${dir} COMPILE_OPTIONS)
            if(options OR source MATCHES "\\.c$")
                set_source_files_properties(${source} DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endforeach()
endfunction()
if(ZELT_PCH)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zelt_pch_exceptions)
endif()
