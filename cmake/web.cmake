# The browser build, configured with emcmake into its own folder (`make web`,
# README: In a browser): the portable code, the engine on SDL2 for
# Emscripten, the page, and the browser tests. The libraries come from the
# prefix that scripts/build-web-libs.sh fills; the resource pack from the
# native build, whose tools make it.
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

# The libraries, static, from the prefix.
add_library(qp_web_libs INTERFACE)
foreach(lib SDL2_image SDL2 zip mbedcrypto z)
  set(path "${QP_WEB_DEPS}/lib/lib${lib}.a")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: build the web libraries first "
                        "(scripts/build-web-libs.sh ${CMAKE_BINARY_DIR}, or make web)")
  endif()
  target_link_libraries(qp_web_libs INTERFACE "${path}")
endforeach()
target_include_directories(qp_web_libs SYSTEM INTERFACE "${QP_WEB_DEPS}/include"
                                                        "${QP_WEB_DEPS}/include/SDL2")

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
set(QP_WEB_SITE_FILES index.html page.js Graphics.paq icon.png)
list(TRANSFORM QP_WEB_SITE_FILES PREPEND "${QP_WEB_SITE}/")
set(QP_WEB_ICONS "${CMAKE_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT ${QP_WEB_SITE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${QP_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy ${QP_WEB_PAGE_FILES} "${QP_WEB_PACK}" "${QP_WEB_SITE}"
  COMMAND "${QP_WEB_ICON_TOOL}" "${QP_WEB_ICONS}"
  COMMAND ${CMAKE_COMMAND} -E copy "${QP_WEB_ICONS}/64x64/apps/quenpath.png"
          "${QP_WEB_SITE}/icon.png"
  DEPENDS ${QP_WEB_PAGE_FILES} "${QP_WEB_PACK}" "${QP_WEB_ICON_TOOL}"
  COMMENT "Writing the site's page, pack and icon"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${QP_WEB_SITE_FILES})

enable_testing()
add_subdirectory(tests/web)
