# Settings of the browser build (emcmake cmake), included by the top-level list.

# Header-only libraries come from the host's Debian packages. Only their own folders are
# staged into the build: the rest of /usr/include is the host's C library, which must
# never reach the browser compiler.
set(BLOCKHAUL_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(COPY "/usr/include/${dir}" DESTINATION "${BLOCKHAUL_WEB_HEADERS}")
endforeach()
include_directories(SYSTEM "${BLOCKHAUL_WEB_HEADERS}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# The browser runs the game on one thread; the locks in the engine cost nothing there.
add_library(Threads::Threads INTERFACE IMPORTED)

# Bad saved records and data files are caught as exceptions and reported; the browser
# build keeps that behaviour (the compiler's default would abort on the first throw).
add_compile_options(-fexceptions)
# Its compiler's library has coroutines only under <experimental/coroutine>, which
# platform/routine/Coroutine.h adapts; the notice that this will change is no fault here.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Where the page, the script, the module and the packed data are written.
set(BLOCKHAUL_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder of the served page")
