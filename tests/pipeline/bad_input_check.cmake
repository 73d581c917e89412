# Runs the pipeline's tools on broken inputs and checks that each fails with a message
# naming the file (and the line or the key) and what is wrong, as an artist would need
# to fix it.
# Run by ctest: cmake -DTOOLS_DIR=<tools> -DWORK=<dir> -DSOX=<sox> -P this
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# expect_failure(<case> <expected message regex> <tool> <arguments>...)
function(expect_failure name pattern tool)
  execute_process(COMMAND "${TOOLS_DIR}/${tool}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(result EQUAL 0)
    message(FATAL_ERROR "${name}: ${tool} succeeded on broken input")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: expected a message matching '${pattern}', got:\n${out}")
  endif()
endfunction()

function(font_case name pattern content)
  file(WRITE "${WORK}/${name}.txt" "${content}")
  expect_failure(${name} "${pattern}" pipeline_make_font --recipe "${WORK}/${name}.txt"
                 --fnt "${WORK}/${name}.fnt" --font-dir /usr/share/fonts/truetype)
endfunction()

function(sound_case name pattern content)
  file(WRITE "${WORK}/${name}.txt" "${content}")
  expect_failure(${name} "${pattern}" pipeline_make_sound --recipe "${WORK}/${name}.txt"
                 --ogg "${WORK}/${name}.ogg" --sox "${SOX}" --work "${WORK}/work")
endfunction()

set(font "font = dejavu/DejaVuSans.ttf\n")
font_case(font_without_size "font_without_size\\.txt: missing key 'size'" "${font}chars = 0123\n")
font_case(font_unknown_key "font_unknown_key\\.txt:3: unknown key 'colour'"
          "${font}size = 12\ncolour = #fff\nchars = 1\n")
font_case(font_bad_size "font_bad_size\\.txt:2: 'size' must be a whole number"
          "${font}size = big\nchars = 1\n")
font_case(font_bad_colour "font_bad_colour\\.txt:4: 'fill' must be one colour or two"
          "${font}size = 12\nchars = 1\nfill = white\n")
font_case(font_missing_file "font_missing_file\\.txt: font 'nowhere\\.ttf' is not in"
          "font = nowhere.ttf\nsize = 12\nchars = 1\n")
font_case(font_missing_glyph "font_missing_glyph\\.txt: the font has no glyph for U\\+6F22"
          "${font}size = 12\nchars = 12漢\n")
font_case(font_not_key_value "font_not_key_value\\.txt:2: expected 'key = value'" "${font}size 12\n")

set(loop "kind = loop\ntempo = 120\nlength = 4\ninstrument = lead square\n")
sound_case(sound_uneven_track
           "sound_uneven_track\\.txt:5: the track is 3 beats, which does not divide the loop's 4"
           "${loop}track = lead 1 C4 E4 G4\n")
sound_case(sound_bad_note "sound_bad_note\\.txt:5: 'H4' is not a note" "${loop}track = lead 1 C4 H4 C4 C4\n")
sound_case(sound_unknown_instrument "sound_unknown_instrument\\.txt:5: unknown instrument 'bass'"
           "${loop}track = bass 1 C4 C4 C4 C4\n")
sound_case(sound_bad_parameter "sound_bad_parameter\\.txt:2: 'sustain' must be a number from 0 to 1"
           "kind = effect\ninstrument = lead square sustain=3\ntrack = lead 1 C4\n")
sound_case(sound_loop_layer "sound_loop_layer\\.txt:5: a loop is made of tracks only"
           "${loop}layer = synth 1 sine 440\n")
sound_case(sound_unknown_kind "sound_unknown_kind\\.txt:1: 'kind' is effect, loop or once" "kind = song\n")
sound_case(sound_empty "sound_empty\\.txt: the sound has neither a 'track' nor a 'layer'" "kind = effect\n")
sound_case(sound_sox_refuses "sound_sox_refuses\\.txt: sox failed: .*synth 0\\.1 wobble"
           "kind = effect\nlayer = synth 0.1 wobble 440\n")

file(WRITE "${WORK}/not_a_picture.png" "text")
expect_failure(atlas_bad_picture "not_a_picture\\.png': cannot read the picture" pipeline_pack_atlas
               --plist "${WORK}/atlas.plist" "a.png=${WORK}/not_a_picture.png")
expect_failure(atlas_bad_entry "'a\\.png' is not FRAME=PICTURE\\.png" pipeline_pack_atlas
               --plist "${WORK}/atlas.plist" a.png)
expect_failure(tool_without_output "give '--plist' once" pipeline_pack_atlas "a.png=${WORK}/a.png")
message(STATUS "Broken inputs are reported")
