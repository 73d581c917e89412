# kite for the browser (emscripten): the same layers as the native build, with web backends
# in place of SDL, EGL, SQLite, libpng, libjpeg-turbo, zlib and tinyxml2, none of which
# Debian ships for emscripten. Included from CMakeLists.txt when EMSCRIPTEN is set.

# Debian's header-only libraries (RapidJSON, stb) without the rest of /usr/include, whose
# glibc headers must not shadow emscripten's own.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder rapidjson stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "The web build needs /usr/include/${folder} (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()
add_library(kite_web_headers INTERFACE)
target_include_directories(kite_web_headers SYSTEM INTERFACE ${web_headers} ${web_headers}/stb)

kite_area(kite_base AREAS base DEPS kite_web_headers)
kite_area(kite_scene AREAS scene action event director DEPS kite_base)
# The profile lives in the page's local storage; plists parse with a small reader that
# offers the part of tinyxml2's interface PlistReader uses.
kite_area(kite_storage AREAS storage storage/web DEPS kite_base EXCLUDE storage/SqliteStore.cpp)
target_include_directories(kite_storage PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/storage/web/include)
kite_area(kite_render AREAS render render/web DEPS kite_scene PRIVATE_DEPS kite_asset kite_web_headers
          EXCLUDE render/HeadlessGL.cpp)
# Pictures and embedded particle textures decode through stb_image (PNG, JPEG, zlib).
kite_area(kite_asset AREAS asset asset/web DEPS kite_scene kite_storage PRIVATE_DEPS kite_web_headers
          EXCLUDE asset/ImageDecoder.cpp asset/Inflate.cpp)
kite_area(kite_ui AREAS ui DEPS kite_scene kite_asset kite_storage)
kite_area(kite_examples AREAS examples DEPS kite_scene kite_asset kite_ui kite_render)
# Sound through emscripten's OpenAL (Web Audio underneath), OGG decoded by stb_vorbis.
kite_area(kite_audio AREAS audio audio/web DEPS kite_base PRIVATE_DEPS kite_storage kite_web_headers
          EXCLUDE audio/SdlAudioBackend.cpp)
target_link_libraries(kite_audio PRIVATE openal)
# The canvas, its WebGL context and its input through emscripten's html5 API.
kite_area(kite_platform AREAS platform platform/web DEPS kite_scene
          EXCLUDE platform/DesktopWindow.cpp platform/WindowInput.cpp)

add_library(kite INTERFACE)
target_link_libraries(kite INTERFACE kite_scene kite_render kite_asset kite_ui kite_storage kite_audio kite_platform
                                     kite_examples kite_web_headers)
