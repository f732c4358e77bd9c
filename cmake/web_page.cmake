# The browser build's page in build/web: kunoichi.js with its .wasm and worker script,
# the packaged assets (kunoichi.data, loaded by kunoichi.data.js), and the page itself
# (index.html, page.js, the web app manifest and icons) from web/.

# The game's own display face, so the page's last fallback looks like the rest.
set(KUNOICHI_WEB_FONT "${CMAKE_SOURCE_DIR}/assets/fonts/CherryBomb-Regular.otf" CACHE FILEPATH
    "The font the page ships as the default font (no fontconfig in a browser)")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set_target_properties(kunoichi PROPERTIES SUFFIX ".js")
target_link_options(kunoichi PRIVATE
  # The task pool's worker exists before the game asks for it: a thread started while
  # the main thread waits could never begin, since workers start between frames.
  -sPTHREAD_POOL_SIZE=2
  # Growing shared memory costs the JavaScript side a little on each access; the game
  # spends its time in WebAssembly, and a phone may not grant a large fixed heap.
  -sINITIAL_MEMORY=128MB -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=1GB -Wno-pthreads-mem-growth
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]
  # JavaScript helpers SDL's audio calls from its inline scripts (unlocking the audio
  # context on a gesture, calling back into the module), which the linker cannot see.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/kunoichi_library.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/kunoichi_pre.js")
set_property(TARGET kunoichi APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/kunoichi_library.js" "${CMAKE_SOURCE_DIR}/web/kunoichi_pre.js"
  "${CMAKE_SOURCE_DIR}/web/library_functions.json")

# The assets are packaged apart from the code, so changing a picture only repackages.
file(GLOB_RECURSE KUNOICHI_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/kunoichi.data" "${CMAKE_BINARY_DIR}/kunoichi.data.js"
  COMMAND "${Python3_EXECUTABLE}" "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" kunoichi.data
          "--preload" "${CMAKE_SOURCE_DIR}/assets@/assets" "${KUNOICHI_WEB_FONT}@/fonts/default.ttf"
          "--js-output=kunoichi.data.js" "--no-node"
  DEPENDS ${KUNOICHI_ASSET_FILES} "${KUNOICHI_WEB_FONT}"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Packaging the assets for the page")
add_custom_target(kunoichi_data ALL DEPENDS "${CMAKE_BINARY_DIR}/kunoichi.data")

file(GLOB KUNOICHI_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
foreach(file ${KUNOICHI_PAGE_FILES})
  get_filename_component(name "${file}" NAME)
  configure_file("${file}" "${CMAKE_BINARY_DIR}/${name}" COPYONLY)
endforeach()
