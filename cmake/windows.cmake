# windows.cmake -- the Windows build, included by the top CMakeLists.txt when
# cross-compiling with cmake/mingw-w64.cmake: the program alone (shell, scene,
# texture and its resources) on the system's own window, WGL and GLU, linked
# statically so it needs only the DLLs every Windows has, and the conformance
# program (tests/conformance) on the system itself. No SDL, other tests,
# benchmarks or tools here (only the reader's probe for the Wine tests): the
# images and the icon come from the generators
# of a native build (VELTMOOR_NATIVE_BUILD; scripts/build-windows.sh makes it).
#
# Result: the release folder veltmoor-VERSION-windows-x64/ (veltmoor.exe, the
# three images, README.txt, LICENSE.txt) and its zip, both in the build
# folder; the folder's files and the zip's carry the release date (the zip
# the same bytes every build).

set(VELTMOOR_NATIVE_BUILD "" CACHE PATH
    "A native build of Veltmoor whose veltmoor-images and veltmoor-icon are built")
# The version the resources and the release name carry: the project's own.
set(VELTMOOR_VERSION "${PROJECT_VERSION}")

set(native_images ${VELTMOOR_NATIVE_BUILD}/tools/veltmoor-images)
set(native_icon ${VELTMOOR_NATIVE_BUILD}/packaging/veltmoor-icon)
foreach(tool IN ITEMS ${native_images} ${native_icon})
  if(NOT EXISTS ${tool})
    message(FATAL_ERROR "${tool} not found: build the native veltmoor-images and veltmoor-icon "
                        "and set VELTMOOR_NATIVE_BUILD to that build (scripts/build-windows.sh)")
  endif()
endforeach()

# "1.2.3" -> "1,2,3,0" for the version resource, "1.2.3.0" for the manifest.
string(REGEX MATCHALL "[0-9]+" version_parts "${VELTMOOR_VERSION}.0.0.0")
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "," VELTMOOR_VERSION_COMMAS)
list(JOIN version_parts "." VELTMOOR_VERSION_QUAD)

set(release_name veltmoor-${VELTMOOR_VERSION}-windows-x64)
set(release_dir ${CMAKE_BINARY_DIR}/${release_name})
set(release_zip ${CMAKE_BINARY_DIR}/${release_name}.zip)
# What the release is made of, with the build's own file times; the release
# folder gets copies dated the release date (older than what they are made
# from, so the build names only the zip as its output).
set(staging_dir ${CMAKE_BINARY_DIR}/release-files)

# ---- the three subsystems and the entry, as in the native build ----

set(VELTMOOR_GL opengl32)
set(VELTMOOR_GLU glu32)
set(VELTMOOR_ANSWER_SOURCE platform/windows/host_answer.cpp platform/windows/host_folders.cpp
                           platform/windows/host_process.cpp)
set(VELTMOOR_FILES_SOURCE platform/windows/host_files.cpp)
include(cmake/libraries.cmake)

# ---- resources: icon from the native generator, version, manifest ----

set(VELTMOOR_ICON_FILE ${CMAKE_BINARY_DIR}/resources/veltmoor.ico)
set(VELTMOOR_MANIFEST_FILE ${CMAKE_BINARY_DIR}/resources/veltmoor.manifest)
add_custom_command(OUTPUT ${VELTMOOR_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${native_icon} --ico ${VELTMOOR_ICON_FILE}
  DEPENDS ${native_icon}
  COMMENT "Writing veltmoor.ico"
  VERBATIM)
# The licence's copyright line, for the version information.
file(STRINGS LICENSE VELTMOOR_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
configure_file(windows/veltmoor.manifest ${VELTMOOR_MANIFEST_FILE} @ONLY)
configure_file(windows/veltmoor.rc.in ${CMAKE_BINARY_DIR}/resources/veltmoor.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/resources/veltmoor.rc PROPERTIES
  OBJECT_DEPENDS "${VELTMOOR_ICON_FILE};${VELTMOOR_MANIFEST_FILE}")

# ---- the program: the C runtime calls the entry's main(), which hands over
# to WinMain; the system (user32, gdi32, opengl32) is the port ----

add_executable(veltmoor WIN32 ${CMAKE_BINARY_DIR}/resources/veltmoor.rc)
target_link_libraries(veltmoor PRIVATE entry shell scene gdi32 user32)
target_link_options(veltmoor PRIVATE -static -s -Wl,--no-insert-timestamp)
set_target_properties(veltmoor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${staging_dir})

# ---- for the Wine tests, beside the release folder: the reader alone ----

add_executable(veltmoor-read-image tests/wine/read_image.cpp)
target_link_libraries(veltmoor-read-image PRIVATE texture)
target_link_options(veltmoor-read-image PRIVATE -static)

# ---- the release folder beside it, and its zip ----

find_program(TOUCH touch REQUIRED)
set(release_images ${staging_dir}/rocket.bmp ${staging_dir}/fire.bmp ${staging_dir}/stars.bmp)
add_custom_command(OUTPUT ${release_images}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging_dir}
  COMMAND ${native_images} ${staging_dir}
  DEPENDS ${native_images}
  COMMENT "Writing rocket.bmp, fire.bmp and stars.bmp"
  VERBATIM)
# Windows line ends, so Notepad of any age shows it as written.
configure_file(windows/README.txt ${staging_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
# The licence, whose notice must go with every copy.
configure_file(LICENSE ${staging_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
set(release_files veltmoor.exe rocket.bmp fire.bmp stars.bmp README.txt LICENSE.txt)
list(TRANSFORM release_files PREPEND ${staging_dir}/ OUTPUT_VARIABLE staged_files)
list(TRANSFORM release_files PREPEND ${release_name}/ OUTPUT_VARIABLE zip_members)
set(release_time "${VELTMOOR_RELEASE_DATE} 00:00:00 UTC")
# Warning: the folder is dated last, after the files copied into it.
add_custom_command(OUTPUT ${release_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_dir} ${release_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${staged_files} ${release_dir}
  COMMAND ${TOUCH} -d ${release_time} ${zip_members}
  COMMAND ${TOUCH} -d ${release_time} ${release_name}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${release_zip} --format=zip "--mtime=${release_time}"
          ${zip_members}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS veltmoor ${staged_files}
  COMMENT "Packing ${release_name}.zip"
  VERBATIM)
add_custom_target(release ALL DEPENDS ${release_zip})

# ---- the conformance program on the system itself (tests/conformance) ----

# A console program, so its driver under Wine talks to it over standard
# input and output; the same case table the Linux ports run.
add_executable(conformance tests/conformance/cases.cpp tests/conformance/runner.cpp
                           tests/conformance/known_differences.cpp
                           tests/conformance/driver_stdio.cpp)
target_include_directories(conformance PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(conformance PRIVATE opengl32 gdi32 user32)
target_link_options(conformance PRIVATE -static)
set_target_properties(conformance PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/tests/conformance)
