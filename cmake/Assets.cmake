# The asset pipeline's build rules: everything the game loads lands in one folder,
# `<build>/assets/`, made from the committed `assets/` tree (copied) and from `art/`
# (SVG pictures rendered to PNG, atlases packed, bitmap fonts, captions and sounds
# generated).
# The tools are the `pipeline_*` executables of tools/pipeline; docs/pipeline.md tells
# how to add art. Every rule names its inputs and outputs, so a second build does nothing.

include_guard(GLOBAL)

find_program(SKYRAID_RSVG_CONVERT rsvg-convert)
find_program(SKYRAID_SOX sox)
if(NOT SKYRAID_RSVG_CONVERT OR NOT SKYRAID_SOX)
  message(FATAL_ERROR
          "The asset pipeline needs rsvg-convert and sox (scripts/setup installs librsvg2-bin and sox)")
endif()
set(SKYRAID_FONT_DIRS /usr/share/fonts/truetype /usr/share/fonts/opentype /usr/share/fonts
    CACHE STRING "Folders a font recipe's relative `font` is looked up in, in order")

# Remembers one output of the pipeline and what it is made from, for the conflict check.
function(_skyraid_asset_output output source)
  get_property(outputs GLOBAL PROPERTY SKYRAID_ASSET_OUTPUTS)
  list(FIND outputs "${output}" seen)
  if(NOT seen EQUAL -1)
    get_property(sources GLOBAL PROPERTY SKYRAID_ASSET_SOURCES)
    list(GET sources ${seen} first)
    message(FATAL_ERROR "Two assets would be written to '${output}': from '${first}' and from '${source}'")
  endif()
  set_property(GLOBAL APPEND PROPERTY SKYRAID_ASSET_OUTPUTS "${output}")
  set_property(GLOBAL APPEND PROPERTY SKYRAID_ASSET_SOURCES "${source}")
  get_filename_component(folder "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
endfunction()

# The lines of a list file that say something (not blank, not a `#` comment), stripped, as
# `<line number>:<text>` entries in `out`; the file becomes a configure dependency.
function(_skyraid_read_lines file out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(STRINGS "${file}" lines)
  set(entries)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
      list(APPEND entries "${number}:${line}")
    endif()
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# Splits an entry of `_skyraid_read_lines` into its line number and text.
function(_skyraid_split_entry entry number_var text_var)
  string(REGEX REPLACE "^([0-9]+):.*" "\\1" number "${entry}")
  string(REGEX REPLACE "^[0-9]+:" "" text "${entry}")
  set(${number_var} "${number}" PARENT_SCOPE)
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# skyraid_copy_asset(SOURCE file OUTPUT file): a committed file, copied when it changes.
function(skyraid_copy_asset)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
  _skyraid_asset_output("${ARG_OUTPUT}" "${ARG_SOURCE}")
  add_custom_command(OUTPUT "${ARG_OUTPUT}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${ARG_SOURCE}" "${ARG_OUTPUT}"
                     DEPENDS "${ARG_SOURCE}"
                     COMMENT "Copying asset ${ARG_OUTPUT}" VERBATIM)
endfunction()

# skyraid_render_svg(SVG file OUTPUT file.png|file.jpg [ZOOM factor] [INTERMEDIATE]
#                    [WORK_DIR dir]): one picture, 1 SVG unit = 1 pixel unless zoomed. A `.jpg`
# output is rendered to a PNG in the work folder first, then flattened onto black. An
# INTERMEDIATE picture feeds an atlas and is not itself an asset.
function(skyraid_render_svg)
  cmake_parse_arguments(ARG "INTERMEDIATE" "SVG;OUTPUT;ZOOM;WORK_DIR" "" ${ARGN})
  if(NOT ARG_ZOOM)
    set(ARG_ZOOM 1)
  endif()
  if(ARG_INTERMEDIATE)
    get_filename_component(folder "${ARG_OUTPUT}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
  else()
    _skyraid_asset_output("${ARG_OUTPUT}" "${ARG_SVG}")
  endif()
  if(NOT ARG_OUTPUT MATCHES "\\.jpe?g$")
    add_custom_command(OUTPUT "${ARG_OUTPUT}"
                       COMMAND ${SKYRAID_RSVG_CONVERT} --format=png --zoom=${ARG_ZOOM} --output=${ARG_OUTPUT}
                               ${ARG_SVG}
                       DEPENDS "${ARG_SVG}"
                       COMMENT "Rendering ${ARG_SVG}" VERBATIM)
    return()
  endif()
  string(MD5 key "${ARG_OUTPUT}")
  set(png "${ARG_WORK_DIR}/flattened/${key}.png")
  file(MAKE_DIRECTORY "${ARG_WORK_DIR}/flattened")
  add_custom_command(OUTPUT "${ARG_OUTPUT}"
                     COMMAND ${SKYRAID_RSVG_CONVERT} --format=png --zoom=${ARG_ZOOM} --output=${png}
                             ${ARG_SVG}
                     COMMAND pipeline_convert_picture --in ${png} --out ${ARG_OUTPUT}
                     BYPRODUCTS "${png}"
                     DEPENDS "${ARG_SVG}" pipeline_convert_picture
                     COMMENT "Rendering ${ARG_SVG}" VERBATIM)
endfunction()

# skyraid_pack_atlas(LIST art/atlases/x.txt ART_DIR art PLIST out.plist WORK_DIR dir): the
# pictures the list names, rendered and packed into `out.plist` and `out.png`. A list line
# is an SVG path relative to the art folder, optionally followed by `as <frame name>`;
# the frame name is otherwise the picture's file name with `.png`.
function(skyraid_pack_atlas)
  cmake_parse_arguments(ARG "" "LIST;ART_DIR;PLIST;WORK_DIR" "" ${ARGN})
  _skyraid_read_lines("${ARG_LIST}" entries)
  set(frames)
  set(pictures)
  foreach(entry IN LISTS entries)
    _skyraid_split_entry("${entry}" number line)
    if(NOT line MATCHES "^([^ ]+\\.svg)( +as +([^ ]+))?$")
      message(FATAL_ERROR
              "${ARG_LIST}:${number}: expected 'picture.svg' or 'picture.svg as frame.png', got '${line}'")
    endif()
    get_filename_component(svg "${ARG_ART_DIR}/${CMAKE_MATCH_1}" ABSOLUTE)
    set(frame "${CMAKE_MATCH_3}")
    if(NOT frame)
      get_filename_component(frame "${svg}" NAME_WE)
      set(frame "${frame}.png")
    endif()
    if(NOT EXISTS "${svg}")
      message(FATAL_ERROR "${ARG_LIST}:${number}: the picture '${CMAKE_MATCH_1}' does not exist")
    endif()
    file(RELATIVE_PATH relative "${ARG_ART_DIR}" "${svg}")
    if(relative MATCHES "^\\.\\./")
      message(FATAL_ERROR "${ARG_LIST}:${number}: '${CMAKE_MATCH_1}' lies outside ${ARG_ART_DIR}")
    endif()
    # Frame names share one cache in the game, so they must differ across atlases too.
    get_property(owner GLOBAL PROPERTY "SKYRAID_ATLAS_FRAME_${frame}")
    if(owner)
      message(FATAL_ERROR "${ARG_LIST}:${number}: frame '${frame}' is already in ${owner}")
    endif()
    set_property(GLOBAL PROPERTY "SKYRAID_ATLAS_FRAME_${frame}" "${ARG_LIST}")
    set_property(GLOBAL PROPERTY "SKYRAID_ATLAS_PICTURE_${ARG_ART_DIR}/${relative}" TRUE)
    string(REGEX REPLACE "\\.svg$" ".png" picture "${ARG_WORK_DIR}/pictures/${relative}")
    get_property(rendered GLOBAL PROPERTY "SKYRAID_RENDERED_${picture}")
    if(NOT rendered)
      skyraid_render_svg(SVG "${svg}" OUTPUT "${picture}" INTERMEDIATE WORK_DIR "${ARG_WORK_DIR}")
      set_property(GLOBAL PROPERTY "SKYRAID_RENDERED_${picture}" TRUE)
    endif()
    list(APPEND frames "${frame}=${picture}")
    list(APPEND pictures "${picture}")
  endforeach()
  if(NOT frames)
    message(FATAL_ERROR "${ARG_LIST}: names no pictures")
  endif()
  string(REGEX REPLACE "\\.plist$" ".png" page "${ARG_PLIST}")
  _skyraid_asset_output("${ARG_PLIST}" "${ARG_LIST}")
  _skyraid_asset_output("${page}" "${ARG_LIST}")
  add_custom_command(OUTPUT "${ARG_PLIST}" "${page}"
                     COMMAND pipeline_pack_atlas --plist ${ARG_PLIST} ${frames}
                     DEPENDS ${pictures} "${ARG_LIST}" pipeline_pack_atlas
                     COMMENT "Packing atlas ${ARG_PLIST}" VERBATIM)
endfunction()

# skyraid_make_font(RECIPE art/fonts/x.txt FNT out.fnt): a BMFont and its page `out.png`.
# The TrueType file the recipe names becomes a dependency through the tool's depfile.
function(skyraid_make_font)
  cmake_parse_arguments(ARG "" "RECIPE;FNT;WORK_DIR" "" ${ARGN})
  string(REGEX REPLACE "\\.fnt$" ".png" page "${ARG_FNT}")
  get_filename_component(name "${ARG_FNT}" NAME_WE)
  set(depfile "${ARG_WORK_DIR}/fonts/${name}.d")
  file(MAKE_DIRECTORY "${ARG_WORK_DIR}/fonts")
  _skyraid_asset_output("${ARG_FNT}" "${ARG_RECIPE}")
  _skyraid_asset_output("${page}" "${ARG_RECIPE}")
  set(font_dirs)
  foreach(dir IN LISTS SKYRAID_FONT_DIRS)
    list(APPEND font_dirs --font-dir "${dir}")
  endforeach()
  add_custom_command(OUTPUT "${ARG_FNT}" "${page}"
                     COMMAND pipeline_make_font --recipe ${ARG_RECIPE} --fnt ${ARG_FNT} ${font_dirs}
                             --depfile ${depfile}
                     DEPENDS "${ARG_RECIPE}" pipeline_make_font
                     DEPFILE "${depfile}"
                     COMMENT "Making font ${ARG_FNT}" VERBATIM)
endfunction()

# skyraid_make_caption(RECIPE art/captions/x.txt PNG out.png WORK_DIR dir): one picture of
# words. As with fonts, the TrueType file it names is a dependency through the depfile.
function(skyraid_make_caption)
  cmake_parse_arguments(ARG "" "RECIPE;PNG;WORK_DIR" "" ${ARGN})
  # Named after the output: captions in different folders may share a file name.
  string(MD5 key "${ARG_PNG}")
  set(depfile "${ARG_WORK_DIR}/captions/${key}.d")
  file(MAKE_DIRECTORY "${ARG_WORK_DIR}/captions")
  _skyraid_asset_output("${ARG_PNG}" "${ARG_RECIPE}")
  set(font_dirs)
  foreach(dir IN LISTS SKYRAID_FONT_DIRS)
    list(APPEND font_dirs --font-dir "${dir}")
  endforeach()
  add_custom_command(OUTPUT "${ARG_PNG}"
                     COMMAND pipeline_make_caption --recipe ${ARG_RECIPE} --png ${ARG_PNG} ${font_dirs}
                             --depfile ${depfile}
                     DEPENDS "${ARG_RECIPE}" pipeline_make_caption
                     DEPFILE "${depfile}"
                     COMMENT "Making caption ${ARG_PNG}" VERBATIM)
endfunction()

# skyraid_make_sound(RECIPE art/sounds/x.txt OGG out.ogg WORK_DIR dir): one Ogg Vorbis sound.
function(skyraid_make_sound)
  cmake_parse_arguments(ARG "" "RECIPE;OGG;WORK_DIR" "" ${ARGN})
  get_filename_component(name "${ARG_OGG}" NAME_WE)
  _skyraid_asset_output("${ARG_OGG}" "${ARG_RECIPE}")
  add_custom_command(OUTPUT "${ARG_OGG}"
                     COMMAND pipeline_make_sound --recipe ${ARG_RECIPE} --ogg ${ARG_OGG} --sox ${SKYRAID_SOX}
                             --work ${ARG_WORK_DIR}/sounds/${name}
                     DEPENDS "${ARG_RECIPE}" pipeline_make_sound
                     COMMENT "Making sound ${ARG_OGG}" VERBATIM)
endfunction()

# Reads art/render.txt, where a picture can be given other names, sizes or a JPEG form:
# lines of `<svg relative to art/> <png or jpg relative to the assets> [zoom]`. Sets
# `<prefix>_<svg>` to the list of `png|zoom` pairs in the caller.
function(_skyraid_read_render_map art_dir prefix)
  set(map "${art_dir}/render.txt")
  if(NOT EXISTS "${map}")
    return()
  endif()
  _skyraid_read_lines("${map}" entries)
  set(mapped)
  foreach(entry IN LISTS entries)
    _skyraid_split_entry("${entry}" number line)
    if(NOT line MATCHES "^([^ ]+\\.svg) +([^ ]+\\.(png|jpg))( +([0-9.]+))?$")
      message(FATAL_ERROR
              "${map}:${number}: expected 'picture.svg output.png|output.jpg [zoom]', got '${line}'")
    endif()
    if(NOT EXISTS "${art_dir}/${CMAKE_MATCH_1}")
      message(FATAL_ERROR "${map}:${number}: the picture '${CMAKE_MATCH_1}' does not exist")
    endif()
    set(zoom "${CMAKE_MATCH_5}")
    if(NOT zoom)
      set(zoom 1)
    endif()
    list(APPEND ${prefix}_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}|${zoom}")
    list(APPEND mapped "${CMAKE_MATCH_1}")
    set(${prefix}_${CMAKE_MATCH_1} "${${prefix}_${CMAKE_MATCH_1}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_MAPPED "${mapped}" PARENT_SCOPE)
endfunction()

# Deletes files in the output folder that no rule makes any more (a committed file or an
# SVG that was removed), so the folder holds exactly what the game ships.
function(_skyraid_prune_outputs output_dir)
  get_property(outputs GLOBAL PROPERTY SKYRAID_ASSET_OUTPUTS)
  file(GLOB_RECURSE present LIST_DIRECTORIES false "${output_dir}/*")
  foreach(file IN LISTS present)
    list(FIND outputs "${file}" known)
    if(known EQUAL -1)
      message(STATUS "Assets: removing '${file}', which nothing makes any more")
      file(REMOVE "${file}")
    endif()
  endforeach()
  # Then the folders left empty, deepest first, but not those an output is yet to go to.
  set(keep)
  foreach(file IN LISTS outputs)
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND keep "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES keep)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${output_dir}/*")
  list(SORT folders)
  list(REVERSE folders)
  foreach(folder IN LISTS folders)
    list(FIND keep "${folder}" kept)
    if(IS_DIRECTORY "${folder}" AND kept EQUAL -1)
      file(GLOB children "${folder}/*")
      if(NOT children)
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endfunction()

# skyraid_add_assets(TARGET name ASSETS_DIR assets ART_DIR art OUTPUT_DIR build/assets
#                    [WORK_DIR dir]): every rule above over the two trees, and the target
# that builds them all (part of the default build).
function(skyraid_add_assets)
  cmake_parse_arguments(ARG "" "TARGET;ASSETS_DIR;ART_DIR;OUTPUT_DIR;WORK_DIR" "" ${ARGN})
  if(NOT ARG_WORK_DIR)
    set(ARG_WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/work")
  endif()
  set(out "${ARG_OUTPUT_DIR}")

  file(GLOB_RECURSE committed CONFIGURE_DEPENDS RELATIVE "${ARG_ASSETS_DIR}" "${ARG_ASSETS_DIR}/*")
  foreach(file IN LISTS committed)
    if(NOT file MATCHES "(^|/)\\.")
      skyraid_copy_asset(SOURCE "${ARG_ASSETS_DIR}/${file}" OUTPUT "${out}/${file}")
    endif()
  endforeach()

  # Atlases first: a picture an atlas lists goes into the atlas only.
  file(GLOB_RECURSE atlases CONFIGURE_DEPENDS RELATIVE "${ARG_ART_DIR}/atlases"
       "${ARG_ART_DIR}/atlases/*.txt")
  foreach(atlas IN LISTS atlases)
    string(REGEX REPLACE "\\.txt$" ".plist" plist "${atlas}")
    skyraid_pack_atlas(LIST "${ARG_ART_DIR}/atlases/${atlas}" ART_DIR "${ARG_ART_DIR}" PLIST "${out}/${plist}"
                       WORK_DIR "${ARG_WORK_DIR}")
  endforeach()

  _skyraid_read_render_map("${ARG_ART_DIR}" render)
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS RELATIVE "${ARG_ART_DIR}" "${ARG_ART_DIR}/*.svg")
  foreach(svg IN LISTS svgs)
    get_property(in_atlas GLOBAL PROPERTY "SKYRAID_ATLAS_PICTURE_${ARG_ART_DIR}/${svg}")
    if(in_atlas)
      continue()
    endif()
    list(FIND render_MAPPED "${svg}" mapped)
    if(mapped EQUAL -1)
      string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
      skyraid_render_svg(SVG "${ARG_ART_DIR}/${svg}" OUTPUT "${out}/${png}" WORK_DIR "${ARG_WORK_DIR}")
      continue()
    endif()
    foreach(entry IN LISTS render_${svg})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 png)
      list(GET entry 1 zoom)
      skyraid_render_svg(SVG "${ARG_ART_DIR}/${svg}" OUTPUT "${out}/${png}" ZOOM ${zoom}
                         WORK_DIR "${ARG_WORK_DIR}")
    endforeach()
  endforeach()

  file(GLOB fonts CONFIGURE_DEPENDS "${ARG_ART_DIR}/fonts/*.txt")
  foreach(recipe IN LISTS fonts)
    get_filename_component(name "${recipe}" NAME_WE)
    skyraid_make_font(RECIPE "${recipe}" FNT "${out}/fonts/${name}.fnt" WORK_DIR "${ARG_WORK_DIR}")
  endforeach()

  file(GLOB_RECURSE captions CONFIGURE_DEPENDS RELATIVE "${ARG_ART_DIR}/captions"
       "${ARG_ART_DIR}/captions/*.txt")
  foreach(recipe IN LISTS captions)
    string(REGEX REPLACE "\\.txt$" ".png" png "${recipe}")
    skyraid_make_caption(RECIPE "${ARG_ART_DIR}/captions/${recipe}" PNG "${out}/${png}"
                         WORK_DIR "${ARG_WORK_DIR}")
  endforeach()

  file(GLOB sounds CONFIGURE_DEPENDS "${ARG_ART_DIR}/sounds/*.txt")
  foreach(recipe IN LISTS sounds)
    get_filename_component(name "${recipe}" NAME_WE)
    skyraid_make_sound(RECIPE "${recipe}" OGG "${out}/sound/${name}.ogg" WORK_DIR "${ARG_WORK_DIR}")
  endforeach()

  _skyraid_prune_outputs("${out}")
  get_property(outputs GLOBAL PROPERTY SKYRAID_ASSET_OUTPUTS)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
  set_property(GLOBAL PROPERTY SKYRAID_ASSETS_TARGET ${ARG_TARGET})
  set_property(GLOBAL PROPERTY SKYRAID_ASSETS_OUTPUT_DIR "${out}")
  set_property(GLOBAL PROPERTY SKYRAID_ASSETS_ART_DIR "${ARG_ART_DIR}")
  set_property(GLOBAL PROPERTY SKYRAID_ASSETS_WORK_DIR "${ARG_WORK_DIR}")
endfunction()

# skyraid_use_assets(target...): each target is built after the assets and knows where
# they are: SKYRAID_BUILT_ASSETS_DIR (the folder the game loads from), SKYRAID_ART_DIR and
# SKYRAID_PIPELINE_WORK_DIR (the pictures rendered for atlases are under `pictures/`).
# Targets that do not exist (tests in a build without tests) are skipped.
function(skyraid_use_assets)
  get_property(assets GLOBAL PROPERTY SKYRAID_ASSETS_TARGET)
  get_property(out GLOBAL PROPERTY SKYRAID_ASSETS_OUTPUT_DIR)
  get_property(art GLOBAL PROPERTY SKYRAID_ASSETS_ART_DIR)
  get_property(work GLOBAL PROPERTY SKYRAID_ASSETS_WORK_DIR)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      add_dependencies(${target} ${assets})
      target_compile_definitions(${target} PRIVATE SKYRAID_BUILT_ASSETS_DIR="${out}" SKYRAID_ART_DIR="${art}"
                                                   SKYRAID_PIPELINE_WORK_DIR="${work}")
    endif()
  endforeach()
endfunction()
