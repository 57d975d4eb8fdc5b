# libraries.cmake -- the libraries of every build, native, Windows and the
# browser (cmake/web.cmake): one per subsystem, and the program's entry with
# its command line. The including file names, before it includes this one:
#   VELTMOOR_GL, VELTMOOR_GLU  the OpenGL and GLU libraries to link
#   VELTMOOR_ANSWER_SOURCE     the files that show the command line's answer,
#                              find the image folders and prepare the process
#                              on this system (platform/host_answer.cpp,
#                              host_folders.cpp and host_process.cpp, or those
#                              in platform/windows/ or platform/web/)
#   VELTMOOR_FILES_SOURCE      the file that opens input files on this system
#                              (platform/windows/host_files.cpp or
#                              platform/web/host_files.cpp; by default
#                              platform/host_files.cpp, for POSIX systems)
# A program links shell, scene and entry, plus its port: the SDL port, the
# null port, the web port, or on Windows the system itself.

# The subsystems' files, also for the copy of them built on our renderer
# (renderer/CMakeLists.txt).
if(NOT VELTMOOR_FILES_SOURCE)
  set(VELTMOOR_FILES_SOURCE platform/host_files.cpp)
endif()
set(VELTMOOR_TEXTURE_SOURCES texture/bitmap.cpp texture/texture.cpp ${VELTMOOR_FILES_SOURCE})
set(VELTMOOR_SCENE_SOURCES scene/setup.cpp scene/camera.cpp scene/frame.cpp scene/random.cpp
                           scene/showcase.cpp scene/rocket.cpp)
set(VELTMOOR_SHELL_SOURCES shell/main_loop.cpp shell/window.cpp shell/window_proc.cpp
                           shell/options.cpp shell/run_options.cpp shell/fullscreen.cpp)
foreach(list IN ITEMS VELTMOOR_TEXTURE_SOURCES VELTMOOR_SCENE_SOURCES VELTMOOR_SHELL_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_SOURCE_DIR}/)
endforeach()

add_library(texture STATIC ${VELTMOOR_TEXTURE_SOURCES})
target_include_directories(texture PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(texture PUBLIC ${VELTMOOR_GL})

add_library(scene STATIC ${VELTMOOR_SCENE_SOURCES})
target_include_directories(scene PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(scene PUBLIC texture ${VELTMOOR_GL} ${VELTMOOR_GLU})

add_library(shell STATIC ${VELTMOOR_SHELL_SOURCES})
target_include_directories(shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(shell PUBLIC ${VELTMOOR_GL} ${VELTMOOR_GLU})

# main(): --help and --version, else WinMain. Objects, not an archive, so the
# program always has this main() (on Windows, not the C runtime's own).
add_library(entry OBJECT shell/entry.cpp shell/command_line.cpp ${VELTMOOR_ANSWER_SOURCE})
target_include_directories(entry PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(entry PUBLIC texture)
target_compile_definitions(entry PRIVATE VELTMOOR_VERSION="${PROJECT_VERSION}")
