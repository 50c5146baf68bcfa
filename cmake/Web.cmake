# The browser build: engine, game and runner compiled with Emscripten against
# the libraries scripts/web-libs cross-built from Debian's sources. Configure
# with emcmake (scripts/web does it all):
#   emcmake cmake -S . -B build/web-tree -DOVF_WEB_GENERATED_RESOURCES=<native tree>/generated-resources
#
# Emscripten's ports are never used: they download their own copies. Without
# -sUSE_SDL=0, <SDL.h> would silently be Emscripten's bundled SDL 1.3 headers.

set(OVF_WEB ON)
if(OVF_FUZZ)
  message(FATAL_ERROR "the fuzz targets are native only")
endif()
# No GTest, benchmark library or JVM for wasm.
set(OVF_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(OVF_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)

set(OVF_WEB_LIBS ${PROJECT_SOURCE_DIR}/build/web-libs/prefix
    CACHE PATH "Install prefix of the cross-built libraries (scripts/web-libs)")
if(NOT EXISTS ${OVF_WEB_LIBS}/lib/libSDL2.a)
  message(FATAL_ERROR "no cross-built libraries in ${OVF_WEB_LIBS}: run scripts/web-libs")
endif()
# The placeholders come from the native generator (it cannot run as wasm here).
set(OVF_WEB_GENERATED_RESOURCES "" CACHE PATH
    "The native build's generated-resources folder, packed into the page's data")
if(NOT OVF_WEB_GENERATED_RESOURCES)
  message(FATAL_ERROR "set OVF_WEB_GENERATED_RESOURCES to a native tree's generated-resources")
endif()
# Its 2x set, beside it in the same native tree (target ovf_art_2x).
set(OVF_WEB_GENERATED_RESOURCES_2X "${OVF_WEB_GENERATED_RESOURCES}-2x" CACHE PATH
    "The native build's generated-resources-2x folder, packed into the page's 2x data")

list(PREPEND CMAKE_FIND_ROOT_PATH ${OVF_WEB_LIBS})
list(PREPEND CMAKE_PREFIX_PATH ${OVF_WEB_LIBS})

add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)

find_package(SDL2 CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
# The static builds name their targets *-static; the code links the plain names.
foreach(lib SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
