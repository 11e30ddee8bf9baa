# The browser build, configured with emcmake into its own folder (`make web`,
# README: In a browser): the portable code, the engine on SDL2 for
# Emscripten (platform_web*.cpp), the page, and the browser tests. The
# libraries come from the prefix that scripts/build-web-libs.sh fills; the
# resource pack from the native build, whose tools make it.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web.cmake is for the Emscripten build: configure it with emcmake")
endif()

set(QP_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH
    "Prefix of the web libraries (scripts/build-web-libs.sh)")
set(QP_NATIVE_BUILD "" CACHE PATH
    "The native build folder, whose tools made Graphics.paq and draw the icon")

# Emscripten 3.1.6 runs node to optimise every link: node must find Debian's
# modules (acorn) and must not use its own fetch. Set here too, so that a
# plain `cmake --build` works as well as `make web`.
set(QP_WEB_NODE_ENV NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${QP_WEB_NODE_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${QP_WEB_NODE_ENV})

# The libraries, static, from the prefix, under the names the engine's
# CMake files use for the native ones.
function(qp_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(lib IN LISTS ARGN)
    set(path "${QP_WEB_DEPS}/lib/lib${lib}.a")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing: build the web libraries first "
                          "(scripts/build-web-libs.sh ${CMAKE_BINARY_DIR}, or make web)")
    endif()
    target_link_libraries(${name} INTERFACE "${path}")
  endforeach()
  target_include_directories(${name} SYSTEM INTERFACE "${QP_WEB_DEPS}/include"
                                                      "${QP_WEB_DEPS}/include/SDL2")
endfunction()
qp_web_library(PkgConfig::SDL2 SDL2_image SDL2)
qp_web_library(PkgConfig::LIBZIP zip mbedcrypto z)

add_subdirectory(engine/common)
add_subdirectory(engine/pack)
add_subdirectory(engine/sdl)

# The program (app/ makes the target once everything is read): quenpath.js
# and quenpath.wasm. A factory the page calls for every run (MODULARIZE),
# the pack written into its file system by the page (FS), ?renderer= passed
# as SDL_RENDER_DRIVER (ENV), main called by the page (ccall, which tells
# when main has returned after its waits). ASYNCIFY lets System_Start's
# loop wait for the browser between frames; only the calls on the way to
# that wait are rewritten (IGNORE_INDIRECT): 5 % more wasm instead of 37 %
# for all of it.
function(qp_web_program)
  target_link_options(quenpath PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=QuenPath -sENVIRONMENT=web -sEXIT_RUNTIME=1
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,ccall -sALLOW_MEMORY_GROWTH=1
    -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qp_web_program)

# The static site: the page, the program, the icon, and the pack as a file
# of its own that the page fetches (a deployment can replace it).
set(QP_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(QP_WEB_PACK "${QP_NATIVE_BUILD}/Graphics.paq")
set(QP_WEB_ICON_TOOL "${QP_NATIVE_BUILD}/tools/qp_make_icons")
foreach(needed "${QP_WEB_PACK}" "${QP_WEB_ICON_TOOL}")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: QP_NATIVE_BUILD must name a native build with "
                        "its graphics_pack and qp_make_icons targets built (make web does that)")
  endif()
endforeach()
set(QP_WEB_PAGE_FILES "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/page.js")
set(QP_WEB_SITE_FILES index.html page.js Graphics.paq icon.png quenpath.js quenpath.wasm)
list(TRANSFORM QP_WEB_SITE_FILES PREPEND "${QP_WEB_SITE}/")
set(QP_WEB_PROGRAM_FILES "${CMAKE_BINARY_DIR}/quenpath.js" "${CMAKE_BINARY_DIR}/quenpath.wasm")
set(QP_WEB_ICONS "${CMAKE_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT ${QP_WEB_SITE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${QP_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy ${QP_WEB_PAGE_FILES} ${QP_WEB_PROGRAM_FILES} "${QP_WEB_PACK}"
          "${QP_WEB_SITE}"
  COMMAND "${QP_WEB_ICON_TOOL}" "${QP_WEB_ICONS}"
  COMMAND ${CMAKE_COMMAND} -E copy "${QP_WEB_ICONS}/64x64/apps/quenpath.png"
          "${QP_WEB_SITE}/icon.png"
  DEPENDS ${QP_WEB_PAGE_FILES} quenpath "${QP_WEB_PACK}" "${QP_WEB_ICON_TOOL}"
  COMMENT "Writing the site: the page, the program, the pack and the icon"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${QP_WEB_SITE_FILES})

enable_testing()
add_subdirectory(tests/web)
