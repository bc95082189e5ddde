# libspng for the fuzz build, compiled from Debian's own source of the packaged version with the
# fuzz build's instrumentation, so the image harness sees the decoder's branches (the system
# library is not instrumented). It stands in for the pkg-config target the other builds use.
#
# The source comes from `apt-get source` (Debian's source archive: scripts/setup adds it) into the
# build folder, once; BC_SPNG_SOURCE_DIR names an unpacked copy instead (no network needed).
set(BC_SPNG_DEBIAN_VERSION "0.7.3-3" CACHE STRING "Debian version of libspng the fuzz build uses")
set(BC_SPNG_SOURCE_DIR "" CACHE PATH "An unpacked libspng source (default: fetched with apt-get)")

string(REGEX REPLACE "-[^-]*$" "" spng_upstream "${BC_SPNG_DEBIAN_VERSION}")
set(spng_source "${BC_SPNG_SOURCE_DIR}")
if(NOT spng_source)
  set(spng_fetch "${CMAKE_BINARY_DIR}/_deps/libspng")
  set(spng_source "${spng_fetch}/libspng-${spng_upstream}")
  if(NOT EXISTS "${spng_source}/spng/spng.c")
    file(REMOVE_RECURSE "${spng_fetch}")
    file(MAKE_DIRECTORY "${spng_fetch}")
    message(STATUS "Fetching Debian's source of libspng ${BC_SPNG_DEBIAN_VERSION}")
    # apt checks the files against the signed source index.
    execute_process(COMMAND apt-get source -qq "libspng=${BC_SPNG_DEBIAN_VERSION}"
      WORKING_DIRECTORY "${spng_fetch}" RESULT_VARIABLE spng_result
      OUTPUT_VARIABLE spng_output ERROR_VARIABLE spng_output)
    if(NOT spng_result EQUAL 0 OR NOT EXISTS "${spng_source}/spng/spng.c")
      message(FATAL_ERROR
        "The fuzz build needs Debian's source of libspng ${BC_SPNG_DEBIAN_VERSION}, and "
        "`apt-get source libspng=${BC_SPNG_DEBIAN_VERSION}` failed: run scripts/setup (it adds "
        "Debian's source archive) or set BC_SPNG_SOURCE_DIR to an unpacked copy.\n${spng_output}")
    endif()
  endif()
endif()

find_package(ZLIB REQUIRED)
add_library(bc_spng STATIC "${spng_source}/spng/spng.c")
target_include_directories(bc_spng SYSTEM PUBLIC "${spng_source}/spng")
target_compile_definitions(bc_spng PUBLIC SPNG_STATIC)
target_link_libraries(bc_spng PUBLIC ZLIB::ZLIB m)
add_library(PkgConfig::SPNG ALIAS bc_spng)
