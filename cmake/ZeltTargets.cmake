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

# zelt_tests(<slug> <dir> LINKS <lib>...): one test executable from <dir>/tests,
# registered with CTest as "<slug>".
function(zelt_tests slug dir)
    if(NOT ZELT_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.c)
    if(NOT found)
        return()
    endif()
    add_executable(${slug}_tests ${found})
    if(ZELT_SANITIZE)
        target_sources(${slug}_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.c)
    endif()
    target_include_directories(${slug}_tests PRIVATE ${dir}/tests)
    zelt_link(${slug}_tests ${ARG_LINKS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${slug}_tests PRIVATE ZELT_VERSION="${PROJECT_VERSION}")
    # One CTest entry per program: a sanitizer build pays a large start-up cost per process, which
    # one process per case would pay hundreds of times.
    add_test(NAME ${slug} COMMAND ${slug}_tests --gtest_brief=1)
    # Each program has a temporary folder of its own, where untitled documents live; the last test
    # finds them all gone.
    set(temporary ${CMAKE_CURRENT_BINARY_DIR}/${slug}-tmp)
    file(MAKE_DIRECTORY ${temporary})
    set_tests_properties(${slug} PROPERTIES
        ENVIRONMENT "ZELT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        ENVIRONMENT_MODIFICATION
            "PF_DEFAULTS_DIR=set:${CMAKE_CURRENT_BINARY_DIR}/${slug}-defaults;TMPDIR=set:${temporary}"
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

# zelt_link(<target> <lib>...): links privately. Nothing relies on static
# initialisers, so a static library is linked as any other.
function(zelt_link target)
    target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
