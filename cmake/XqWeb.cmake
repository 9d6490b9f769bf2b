# The web build (emcmake cmake ... -DXQ_WEB_DEPS=build-web/web-deps.cmake): the libraries
# scripts/web-deps.sh built for WebAssembly, as the targets the game's folders link, and the
# flags every object of the build needs. Included by the top-level CMakeLists.txt when the
# compiler is emscripten's; the platform folders pick their web sources by XQ_WEB.
if(NOT XQ_WEB_DEPS OR NOT EXISTS "${XQ_WEB_DEPS}")
  message(FATAL_ERROR "XQ_WEB_DEPS must name the file scripts/web-deps.sh wrote (make web does)")
endif()
include(${XQ_WEB_DEPS})

# The engine's search runs on a worker: a real thread on a Web Worker, so every object is built
# for shared memory. C++ exceptions are caught as on the desktop (nlohmann::json, filesystem).
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# The background steps hand one coroutine to the next directly (symmetric transfer), which
# WebAssembly does with tail calls (Chrome 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# What the web's C++ library lacks of C++20 (cmake/web-include/).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
# clang 14 notes that it found the coroutine types in std::experimental, as that header has them.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Header-only libraries Debian ships for every architecture (nlohmann::json, stb), seen through
# folders of their own so no other host header can come in.
set(xq_web_host ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${xq_web_host}/json ${xq_web_host}/stb)
file(CREATE_LINK /usr/include/nlohmann ${xq_web_host}/json/nlohmann SYMBOLIC)
file(GLOB xq_web_stb /usr/include/stb/*.h)
foreach(h ${xq_web_stb})
  get_filename_component(name ${h} NAME)
  file(CREATE_LINK ${h} ${xq_web_host}/stb/${name} SYMBOLIC)
endforeach()
if(NOT EXISTS /usr/include/nlohmann/json.hpp OR NOT EXISTS /usr/include/stb/stb_vorbis.h)
  message(FATAL_ERROR "nlohmann-json3-dev and libstb-dev are needed (scripts/deps.txt)")
endif()
# find_package(nlohmann_json) in the game's folders finds this small package file.
set(xq_web_shims ${CMAKE_BINARY_DIR}/cmake-shims)
file(WRITE ${xq_web_shims}/nlohmann_jsonConfig.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "    INTERFACE_INCLUDE_DIRECTORIES ${xq_web_host}/json)\n"
     "endif()\n")
set(nlohmann_json_DIR ${xq_web_shims} CACHE PATH "" FORCE)
set(SQLite3_INCLUDE_DIR ${XQ_WEB_PREFIX_SQLITE3}/include CACHE PATH "" FORCE)
set(SQLite3_LIBRARY ${XQ_WEB_PREFIX_SQLITE3}/lib/libsqlite3.a CACHE FILEPATH "" FORCE)

# xq_web_library(NAME PREFIX LIB [INCLUDE dir...] [LINK target...])
function(xq_web_library name prefix lib)
  cmake_parse_arguments(W "" "" "INCLUDE;LINK" ${ARGN})
  if(NOT EXISTS ${prefix}/lib/${lib})
    message(FATAL_ERROR "${prefix}/lib/${lib} is missing: run scripts/web-deps.sh")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set(inc ${prefix}/include)
  foreach(dir ${W_INCLUDE})
    list(APPEND inc ${prefix}/include/${dir})
  endforeach()
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${prefix}/lib/${lib}
                                           INTERFACE_INCLUDE_DIRECTORIES "${inc}")
  if(W_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LINK}")
  endif()
endfunction()

xq_web_library(xq_web::sdl2 ${XQ_WEB_PREFIX_LIBSDL2} libSDL2.a INCLUDE SDL2)
xq_web_library(xq_web::freetype ${XQ_WEB_PREFIX_FREETYPE} libfreetype.a INCLUDE freetype2)
xq_web_library(xq_web::sdl2_ttf ${XQ_WEB_PREFIX_LIBSDL2_TTF} libSDL2_ttf.a INCLUDE SDL2
               LINK "xq_web::freetype;xq_web::sdl2")
xq_web_library(xq_web::sdl2_image ${XQ_WEB_PREFIX_LIBSDL2_IMAGE} libSDL2_image.a INCLUDE SDL2
               LINK xq_web::sdl2)
xq_web_library(xq_web::sdl2_mixer ${XQ_WEB_PREFIX_LIBSDL2_MIXER} libSDL2_mixer.a INCLUDE SDL2
               LINK xq_web::sdl2)
xq_web_library(xq_web::crypto ${XQ_WEB_PREFIX_OPENSSL} libcrypto.a)
xq_web_library(xq_web::pcre2 ${XQ_WEB_PREFIX_PCRE2} libpcre2-8.a)
set_property(TARGET xq_web::pcre2 PROPERTY INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
xq_web_library(xq_web::imgui ${XQ_WEB_PREFIX_IMGUI} libimgui.a INCLUDE "imgui;imgui/backends"
               LINK xq_web::sdl2)
add_library(xq_web::stb INTERFACE IMPORTED GLOBAL)
set_target_properties(xq_web::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${xq_web_host}/stb)
# The whole SDL family, as the desktop's pkg-config target of the same four names.
add_library(xq_web::sdl_all INTERFACE IMPORTED GLOBAL)
set_target_properties(xq_web::sdl_all PROPERTIES INTERFACE_LINK_LIBRARIES
  "xq_web::sdl2_ttf;xq_web::sdl2_image;xq_web::sdl2_mixer;xq_web::sdl2")
