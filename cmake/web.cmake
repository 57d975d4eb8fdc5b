# web.cmake -- the browser build, included by the top CMakeLists.txt when
# built with emscripten (emcmake; scripts/build-web.sh): the libraries and
# the entry every build shares (cmake/libraries.cmake) on the web port
# (platform/web/) and our renderer on WebGL 2, as a static site folder; the
# page calls the entry's main() (platform/web/web_start.js). The images
# come from the generator of a native build (VELTMOOR_NATIVE_BUILD, as for
# the Windows build).
#
# Results, each a folder that a plain web server serves as it is:
#   site/       index.html, veltmoor.js, veltmoor.wasm and the three images
#   test-site/  the same page on the test build, whose frames a test can
#               hold (tests/web/frame_gate.cpp); never published
#   conformance-site/  the Win32 conformance suite on the web port, driven
#               by tests/web/web_test.js; never published

set(VELTMOOR_NATIVE_BUILD "" CACHE PATH "A native build of Veltmoor whose veltmoor-images is built")
set(native_images ${VELTMOOR_NATIVE_BUILD}/tools/veltmoor-images)
if(NOT EXISTS ${native_images})
  message(FATAL_ERROR "${native_images} not found: build the native veltmoor-images and set "
                      "VELTMOOR_NATIVE_BUILD to that build (scripts/build-web.sh)")
endif()

set(web_options
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
  # No extension is asked for at the context's creation (web_context.cpp).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # No file system in the page: the program's input files are the page's
  # (platform/web/host_files.cpp), its output goes to the console.
  -sFILESYSTEM=0
  # WinMain keeps its loop: the port hands the page its turns from inside it.
  -sASYNCIFY
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_page.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_view.js")

# The scene's OpenGL 1.1 and GLU calls: our renderer, on WebGL 2.
include(renderer/sources.cmake)
add_library(web_gl STATIC ${RENDERER_SOURCES} renderer/gles_webgl.cpp)
target_include_directories(web_gl PUBLIC ${CMAKE_SOURCE_DIR})

# ---- the three subsystems and the entry, as in the native build ----

set(VELTMOOR_GL web_gl)
set(VELTMOOR_GLU web_gl)
set(VELTMOOR_ANSWER_SOURCE platform/host_answer.cpp platform/web/host_folders.cpp
                           platform/web/host_process.cpp)
set(VELTMOOR_FILES_SOURCE platform/web/host_files.cpp)
include(cmake/libraries.cmake)

# The port (platform_web, in its own folder) on the shared queue and window record.
add_subdirectory(platform/queue)
add_subdirectory(platform/web)

set(site_images rocket.bmp fire.bmp stars.bmp)

# web_site(TARGET FOLDER PACE_SOURCE [SCRIPT...]): the program with that pace
# (and the page scripts its pace needs), linked as FOLDER/veltmoor.js beside
# the page and the images.
function(web_site target folder pace)
  set(dir ${CMAKE_BINARY_DIR}/${folder})
  add_executable(${target} ${pace})
  target_link_libraries(${target} PRIVATE entry shell scene web_gl platform_web)
  # The program never waits for the page below a call through a pointer
  # (the window procedure, the renderer's tables), so those need no
  # unwinding code. Warning: a port call that hands the page its turn must
  # not be made from inside the window procedure.
  # The page starts the program and learns its exit code (web_start.js).
  target_link_options(${target} PRIVATE ${web_options} -sASYNCIFY_IGNORE_INDIRECT
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_start.js")
  set(scripts ${CMAKE_SOURCE_DIR}/platform/web/web_page.js
              ${CMAKE_SOURCE_DIR}/platform/web/web_view.js
              ${CMAKE_SOURCE_DIR}/platform/web/web_start.js)
  foreach(script IN LISTS ARGN)
    target_link_options(${target} PRIVATE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/${script}")
    list(APPEND scripts ${CMAKE_SOURCE_DIR}/${script})
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME veltmoor RUNTIME_OUTPUT_DIRECTORY ${dir}
                        LINK_DEPENDS "${scripts}")
  list(TRANSFORM site_images PREPEND ${dir}/ OUTPUT_VARIABLE images)
  add_custom_command(OUTPUT ${images} ${dir}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${native_images} ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/index.html ${dir}/index.html
    DEPENDS ${native_images} ${CMAKE_SOURCE_DIR}/platform/web/index.html
    COMMENT "Writing ${folder}: the page and the images"
    VERBATIM)
  add_custom_target(${target}_files ALL DEPENDS ${images} ${dir}/index.html)
  add_dependencies(${target} ${target}_files)
endfunction()

web_site(veltmoor site platform/web/pace.cpp)
web_site(veltmoor-test test-site tests/web/frame_gate.cpp tests/web/frame_gate.js)

# The conformance suite (tests/conformance) on the port, in the same page.
# Its cases run through a table of pointers and wait for the page inside them.
add_executable(veltmoor-conformance
  tests/conformance/cases.cpp tests/conformance/runner.cpp tests/conformance/known_differences.cpp
  tests/web/conformance_driver.cpp platform/web/pace.cpp)
target_link_libraries(veltmoor-conformance PRIVATE platform_web web_gl)
target_link_options(veltmoor-conformance PRIVATE ${web_options}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/conformance_page.js")
set_target_properties(veltmoor-conformance PROPERTIES OUTPUT_NAME veltmoor
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/conformance-site
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/web_page.js;${CMAKE_SOURCE_DIR}/tests/web/conformance_page.js")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/conformance-site/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/index.html
          ${CMAKE_BINARY_DIR}/conformance-site/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/index.html
  VERBATIM)
add_custom_target(veltmoor-conformance_files ALL
  DEPENDS ${CMAKE_BINARY_DIR}/conformance-site/index.html)

# The renderer's frame beside its prepared-buffer floor, in the page
# (bench/web_figures.js opens it).
add_executable(veltmoor-bench-web bench/web_frame_bench.cpp)
target_link_libraries(veltmoor-bench-web PRIVATE shell scene web_gl platform_web)
target_link_options(veltmoor-bench-web PRIVATE ${web_options}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_page.js")
set_target_properties(veltmoor-bench-web PROPERTIES OUTPUT_NAME veltmoor
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-site)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bench-site/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench-site
  COMMAND ${native_images} ${CMAKE_BINARY_DIR}/bench-site
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/index.html
          ${CMAKE_BINARY_DIR}/bench-site/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/index.html ${native_images}
  VERBATIM)
add_custom_target(veltmoor-bench-web_files ALL DEPENDS ${CMAKE_BINARY_DIR}/bench-site/index.html)
