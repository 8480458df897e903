# Release builds of the Windows binaries (the desk band DLL, the taskbar program): the shell
# maps all of the DLL into every session, so they are built for size.
#   -Os                                 the code runs once a second: size beats speed here
#   -ffunction-sections -fdata-sections each function and object in a section of its own,
#   --gc-sections                       so that the link drops the unreferenced ones. On x64
#                                       PE, ld keeps every .pdata section and through it every
#                                       function with unwind data: what goes is mostly data
#                                       (libuuid's identifiers, unused constants).
#   -Map                                build/<preset>/maps/<target>.map: what pulled in which
#                                       archive member, and bench/map-sizes sums it up.
# The static runtime stays (see the toolchain file).
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(TICKVANE_MAP_DIR "${CMAKE_BINARY_DIR}/maps")
    file(MAKE_DIRECTORY "${TICKVANE_MAP_DIR}")
    set(release "$<CONFIG:Release>")
    set(code "$<AND:${release},$<COMPILE_LANGUAGE:C,CXX>>")
    # After CMAKE_<LANG>_FLAGS_RELEASE on the command line: this -Os wins over its -O3.
    add_compile_options("$<${code}:-Os>" "$<${code}:-ffunction-sections>"
                        "$<${code}:-fdata-sections>")
    add_link_options("$<${release}:LINKER:--gc-sections>"
                     "$<${release}:LINKER:-Map,${TICKVANE_MAP_DIR}/$<TARGET_PROPERTY:NAME>.map>")
    unset(release)
    unset(code)
endif()
