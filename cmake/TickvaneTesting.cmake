# GoogleTest in both presets: the host's packaged build natively, Debian's googletest
# sources compiled with mingw-w64 for Windows.
if(CMAKE_CROSSCOMPILING)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest_main)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
else()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# tickvane_add_test(NAME SOURCES... [LIBS libs...])
# Natively each GoogleTest case becomes a CTest test. Under Wine a whole executable is one
# CTest test: every Wine start costs a process launch, so cases are not run one by one.
function(tickvane_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    if(WIN32)
        # The Windows tests' own main keeps them on a private registry.
        target_link_libraries(${name} PRIVATE ${T_LIBS} tickvane_testsupport)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    endif()
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
        # Windows tests share the build's Wine prefix, its registry and its display: one at a time.
        set_tests_properties(${name} PROPERTIES TIMEOUT 600 RESOURCE_LOCK wineprefix)
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
    endif()
endfunction()

# tickvane_add_wine_test(NAME COMMAND...): a test that drives Windows programs through the
# registry of the build's Wine prefix (regsvr32, the host). A build on Windows itself lists
# it as skipped: there it would register the band for the whole machine and use the user's
# own settings.
function(tickvane_add_wine_test name)
    cmake_parse_arguments(T "" "" "COMMAND" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${T_COMMAND})
        set_tests_properties(${name} PROPERTIES
            TIMEOUT 300 RESOURCE_LOCK wineprefix SKIP_RETURN_CODE 77)
    else()
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
            "skipped: ${name} uses the machine's own registry and runs only under Wine")
        set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
    endif()
endfunction()
