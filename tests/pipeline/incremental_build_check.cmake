# Builds the fixture project (tests/pipeline/fixture) with the pipeline's rules and tools,
# then checks what a game developer relies on: everything is made, a second build runs
# nothing, a touched input remakes exactly what depends on it (to the same bytes), and a
# removed committed file leaves the output folder.
# Run by ctest: cmake -DSOURCE_DIR=<repo> -DTOOLS_DIR=<tools> -DWORK=<dir> -DGENERATOR=<gen> -P this
set(src "${WORK}/src")
set(bin "${WORK}/build")
set(out "${bin}/assets")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE_DIR}/tests/pipeline/fixture/" DESTINATION "${src}")

execute_process(COMMAND ${CMAKE_COMMAND} -G "${GENERATOR}" -S "${src}" -B "${bin}"
                        -DSKYRAID_SOURCE_DIR=${SOURCE_DIR} -DPIPELINE_TOOLS_DIR=${TOOLS_DIR}
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "Configuring the fixture failed:\n${log}")
endif()

# Builds and returns what the build printed.
function(build step result)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${bin}" RESULT_VARIABLE failed OUTPUT_VARIABLE log
                  ERROR_VARIABLE log)
  if(failed)
    message(FATAL_ERROR "${step}: the build failed:\n${log}")
  endif()
  set(${result} "${log}" PARENT_SCOPE)
endfunction()

function(expect_ran step log pattern)
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "${step}: expected a step matching '${pattern}', the build printed:\n${log}")
  endif()
endfunction()

function(expect_not_ran step log pattern)
  if(log MATCHES "${pattern}")
    message(FATAL_ERROR "${step}: nothing matching '${pattern}' should have run, the build printed:\n${log}")
  endif()
endfunction()

set(pipeline_steps "(Copying asset|Rendering|Packing atlas|Making font|Making sound)")

# 1. Everything the trees describe, and nothing else.
build("First build" log)
foreach(file config/Kept.json config/Dropped.json pictures/dot.png ui/bar.png ui/bar_wide.png ui/sky.jpg
             fx/crystal.plist fx/crystal.png fonts/digits.fnt fonts/digits.png sound/blip.ogg sound/hum.ogg)
  if(NOT EXISTS "${out}/${file}")
    message(FATAL_ERROR "First build: '${file}' was not made")
  endif()
endforeach()
foreach(file crystal/c-1.png crystal/c-2.png pictures/bar.png pictures/sky.png)
  if(EXISTS "${out}/${file}")
    message(FATAL_ERROR "First build: '${file}' is an atlas frame or renamed, it should not be an asset")
  endif()
endforeach()
# 1 SVG unit is 1 pixel, unless the mapping zooms (the PNG header holds width and height).
file(READ "${out}/ui/bar.png" size OFFSET 16 LIMIT 8 HEX)
file(READ "${out}/ui/bar_wide.png" wide_size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000000c00000004" OR NOT wide_size STREQUAL "0000001800000008")
  message(FATAL_ERROR
          "First build: ui/bar.png should be 12x4 and ui/bar_wide.png 24x8 (${size}, ${wide_size})")
endif()
file(READ "${out}/ui/sky.jpg" jpeg LIMIT 3 HEX)
if(NOT jpeg STREQUAL "ffd8ff")
  message(FATAL_ERROR "First build: 'ui/sky.jpg' is not a JPEG file")
endif()
file(READ "${out}/fx/crystal.plist" plist)
if(NOT plist MATCHES "<key>c-1.png</key>" OR NOT plist MATCHES "<key>spark.png</key>")
  message(FATAL_ERROR "First build: the atlas lacks its frames:\n${plist}")
endif()

# 2. A second build has nothing to do.
build("Second build" log)
expect_not_ran("Second build" "${log}" "${pipeline_steps}")

# 3. Touching one input of each kind remakes those outputs only, and to the same bytes.
set(remade fx/crystal.plist fx/crystal.png fonts/digits.fnt fonts/digits.png sound/blip.ogg)
foreach(file IN LISTS remade)
  file(SHA256 "${out}/${file}" before_${file})
endforeach()
file(TOUCH "${src}/art/crystal/c-1.svg" "${src}/art/fonts/digits.txt" "${src}/art/sounds/blip.txt")
build("After touching" log)
expect_ran("After touching" "${log}" "Rendering [^\n]*c-1\\.svg")
expect_ran("After touching" "${log}" "Packing atlas [^\n]*crystal\\.plist")
expect_ran("After touching" "${log}" "Making font [^\n]*digits\\.fnt")
expect_ran("After touching" "${log}" "Making sound [^\n]*blip\\.ogg")
expect_not_ran("After touching" "${log}" "(Copying asset|c-2\\.svg|dot\\.svg|bar\\.svg|sky\\.svg|hum\\.ogg)")
foreach(file IN LISTS remade)
  file(SHA256 "${out}/${file}" after)
  if(NOT after STREQUAL before_${file})
    message(FATAL_ERROR "After touching: '${file}' came out different from the same input")
  endif()
endforeach()

# 4. An edited committed file is copied again; a removed one leaves the output folder.
file(WRITE "${src}/assets/config/Kept.json" "{\"Kept\": [{\"id\": 2}]}\n")
file(REMOVE "${src}/assets/config/Dropped.json")
build("After editing assets" log)
file(READ "${out}/config/Kept.json" kept)
if(NOT kept MATCHES "\"id\": 2")
  message(FATAL_ERROR "After editing assets: the edited file was not copied again")
endif()
if(EXISTS "${out}/config/Dropped.json")
  message(FATAL_ERROR "After editing assets: the removed file is still in the output folder")
endif()
build("Build after that" log)
expect_not_ran("Build after that" "${log}" "${pipeline_steps}")
message(STATUS "The pipeline builds incrementally")
