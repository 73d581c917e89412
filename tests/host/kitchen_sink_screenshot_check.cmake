# Runs skyraid headless on the kitchen-sink scene for 90 frames and checks the screenshot:
# a PNG of the headless frame, 480 x 800 pixels.
set(shot ${WORK}/k.png)
file(REMOVE ${shot})
execute_process(
  COMMAND ${SKYRAID} --headless --scene kitchen-sink --frames 90 --data-dir ${WORK}/data --screenshot ${shot}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyraid exited with ${rc}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "skyraid wrote no screenshot to ${shot}")
endif()
# The PNG signature, then the IHDR chunk: width and height as big-endian 32-bit numbers.
file(READ ${shot} header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 8 width)
string(SUBSTRING "${header}" 40 8 height)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${shot} is not a PNG (it starts with ${signature})")
endif()
if(NOT width STREQUAL "000001e0" OR NOT height STREQUAL "00000320")
  message(FATAL_ERROR "${shot} is 0x${width} x 0x${height} pixels, not 480 x 800")
endif()
