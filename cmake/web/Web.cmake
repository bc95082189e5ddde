# The browser build (Emscripten, the `web` preset), included by the root CMakeLists.txt in place
# of the desktop's package lookup. Finds the libraries scripts/setup-web built under the names the
# desktop build gives them, so a target links the same way on both, and sets what every web
# program shares. Which platform sources a folder compiles is that folder's choice (if(EMSCRIPTEN)
# in src/platform/*/CMakeLists.txt).

set(BC_WEB_PREFIX "" CACHE PATH "The web libraries (empty: ask scripts/setup-web --prefix)")
if(NOT BC_WEB_PREFIX)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/setup-web --prefix
    OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "The web toolchain is not installed: run scripts/setup-web")
  endif()
  set(BC_WEB_PREFIX ${_prefix})
endif()
if(NOT EXISTS ${BC_WEB_PREFIX}/share/bramblecove-web/manifest.txt)
  message(FATAL_ERROR "The web libraries are not built in ${BC_WEB_PREFIX}: run scripts/setup-web")
endif()
message(STATUS "Web libraries: ${BC_WEB_PREFIX}")

# The toolchain searches only its own sysroot; the libraries' folder comes first, before the
# sysroot's own SDL2 package (the downloadable port, which this toolchain cannot fetch).
list(PREPEND CMAKE_FIND_ROOT_PATH ${BC_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${BC_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} "${BC_WEB_PREFIX}/lib/pkgconfig:${BC_WEB_PREFIX}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SndFile REQUIRED CONFIG)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET libspng)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)

# The desktop finds these with pkg-config; static libraries need their dependencies, which
# the CMake packages carry and the pkg-config targets do not.
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static)
add_library(PkgConfig::SNDFILE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SNDFILE INTERFACE SndFile::sndfile)
# OpenAL is the toolchain's own, on Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)
# EM_ASM's JavaScript names its arguments $0, $1, ... The desktop's gcc gates our code; what
# clang warns of beyond it (an overload beside a virtual of another arity; a coroutine's endless
# loop, which clang 14 takes for a call to itself) is left as on the desktop.
set(BC_WEB_WARNINGS -Wno-dollar-in-identifier-extension -Wno-overloaded-virtual
  -Wno-infinite-recursion)

# Exceptions are caught (a failing component is logged and the frame goes on), so every C++
# object is built and linked with them.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The libraries are built without threads, so nothing here starts one: every desktop worker has
# a path of its own in the browser (see the platform folders' *Web.cpp files).
# The toolchain's libc++ (13) lacks a few C++20 names the engine uses: cmake/web/include brings
# them (coroutines from <experimental/coroutine>, std::bit_cast).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Programs the tests run under Node.js: files are the host's, and main's result is the exit code.
# Node's own fetch breaks the 3.1.6 glue's loading of its .wasm from a file.
find_program(BC_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BC_NODE} --no-experimental-fetch)
function(bc_web_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()

# Pages and the files they fetch are served from one folder, build/web/site: NAME.html with its
# .js and .wasm, and assets/ (the build's assets folder).
set(BC_WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${BC_WEB_SITE})
if(NOT EXISTS ${BC_WEB_SITE}/assets)
  file(CREATE_LINK ../assets ${BC_WEB_SITE}/assets SYMBOLIC)
endif()

# A page on the shared shell (a canvas filling the window).
set(BC_WEB_SHELL ${CMAKE_CURRENT_LIST_DIR}/shell.html)
function(bc_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${BC_WEB_SITE})
  # No HTML minifier: Debian's 3.1.6 calls its replacement with a malformed command line.
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sMINIFY_HTML=0
    --shell-file ${BC_WEB_SHELL})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${BC_WEB_SHELL})
endfunction()

# A page that runs the engine: before main, engine.js reads the data folder back from IndexedDB
# and fetches the few files the engine reads at start (settings.json).
set(BC_WEB_ENGINE_JS ${CMAKE_CURRENT_LIST_DIR}/engine.js)
function(bc_engine_page target)
  bc_web_page(${target})
  # SHELL: keeps a second page's --pre-js from being folded into this one.
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${BC_WEB_ENGINE_JS}" -lidbfs.js
    -sFORCE_FILESYSTEM=1)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${BC_WEB_ENGINE_JS})
  add_dependencies(${target} bc_assets)
endfunction()

# The game as a page (build/web/site/<target>.html): before main it also fetches the page's
# settings (web-settings.json) and the list of the site's assets (files.txt), from which it
# fetches each scene's files as the scene needs them. The page answers the browser tests through
# tools/web/PageProbe.cpp. Call it after cmake/Assets.cmake, which lists the assets.
set(BC_WEB_GAME_JS ${CMAKE_CURRENT_LIST_DIR}/game.js)
set(BC_WEB_GAME_SETTINGS ${CMAKE_CURRENT_LIST_DIR}/web-settings.json)
function(bc_game_page target)
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${BC_WEB_GAME_JS}")
  bc_engine_page(${target})
  target_link_options(${target} PRIVATE -sEXPORTED_RUNTIME_METHODS=ccall)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${BC_WEB_GAME_JS})
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools/web/PageProbe.cpp)
  configure_file(${BC_WEB_GAME_SETTINGS} ${BC_ASSETS_OUT}/web-settings.json COPYONLY)
  set(files)
  foreach(out ${BC_ASSET_OUTPUTS})
    file(RELATIVE_PATH rel ${BC_ASSETS_OUT} ${out})
    list(APPEND files ${rel})
  endforeach()
  list(SORT files)
  list(JOIN files "\n" text)
  file(GENERATE OUTPUT ${BC_ASSETS_OUT}/files.txt CONTENT "${text}\n")
endfunction()
