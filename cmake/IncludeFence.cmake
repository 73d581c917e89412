# The system half of the include fence. SDL's and GL's headers sit in the system folder,
# which every compile sees; a fenced target gets a folder searched before it where each of
# those names is a stub that stops the compile with the reason.
#
# kite_fence_outside(target FAMILY...) fences `target` off the families named (SDL, GL).

find_path(KITE_SDL2_PARENT SDL2/SDL.h)
find_path(KITE_GLES2_PARENT GLES2/gl2.h)
set(KITE_FENCE_STUBS ${PROJECT_BINARY_DIR}/include-fence/outside)
set(kite_fence_SDL_folders SDL2)
set(kite_fence_SDL_reason "SDL is used only inside kite_platform and kite_audio")
set(kite_fence_GL_folders GLES2 GLES3 EGL GL KHR)
set(kite_fence_GL_reason "GL and EGL are used only inside kite_render")

function(kite_fence_make_stubs family parent)
  set(folder ${KITE_FENCE_STUBS}/${family})
  file(REMOVE_RECURSE ${folder})
  foreach(sub IN LISTS kite_fence_${family}_folders)
    file(GLOB names RELATIVE ${parent} ${parent}/${sub}/*.h)
    foreach(name IN LISTS names)
      file(WRITE ${folder}/${name}
           "#error \"<${name}> is outside this target's include fence: ${kite_fence_${family}_reason}\"\n")
    endforeach()
  endforeach()
endfunction()

# The browser build compiles the same sources the native build fences, against emscripten's
# own GL headers: it makes no stubs.
if(KITE_SDL2_PARENT AND NOT EMSCRIPTEN)
  kite_fence_make_stubs(SDL ${KITE_SDL2_PARENT})
endif()
if(KITE_GLES2_PARENT AND NOT EMSCRIPTEN)
  kite_fence_make_stubs(GL ${KITE_GLES2_PARENT})
endif()

function(kite_fence_outside target)
  if(EMSCRIPTEN)
    return()
  endif()
  foreach(family IN LISTS ARGN)
    # BEFORE: searched ahead of every other folder, the system's included.
    target_include_directories(${target} BEFORE PRIVATE ${KITE_FENCE_STUBS}/${family})
  endforeach()
endfunction()

# Writes what cmake/FenceScan.cmake needs to check `target` without compiling: its sources,
# the folders of its headers and the include folders its compiles get.
function(kite_fence_manifest target)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/include-fence/targets/${target}.cmake
       CONTENT "set(source_dir \"$<TARGET_PROPERTY:${target},SOURCE_DIR>\")
set(sources \"$<TARGET_PROPERTY:${target},SOURCES>\")
set(header_folders \"${ARGN}\")
set(include_folders \"$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>\")\n")
endfunction()
