# The browser build's page in build/web: kunoichi.js with its .wasm and worker script,
# the asset packs (packs/, described by build.js), the page itself (index.html,
# page.js, packs.js, the web app manifest and icons) from web/page, and the service
# worker (sw.js).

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
  # The optimiser's passes repeated until the code stops shrinking (4 kB less in Brotli,
  # some seconds more per link).
  -sBINARYEN_EXTRA_PASSES=--converge
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]
  # JavaScript helpers SDL's audio calls from its inline scripts (unlocking the audio
  # context on a gesture, calling back into the module), which the linker cannot see.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/kunoichi_library.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/kunoichi_packs.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/kunoichi_pre.js")
set_property(TARGET kunoichi APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/kunoichi_library.js" "${CMAKE_SOURCE_DIR}/web/kunoichi_pre.js"
  "${CMAKE_SOURCE_DIR}/web/kunoichi_packs.js"
  "${CMAKE_SOURCE_DIR}/web/library_functions.json")

# The page: the assets shrunk and put in packs that the page streams, the page's own
# files, the service worker, a Brotli and a gzip copy of each, and serve.json, the list
# of what the page loads (web/build/make_page.py). The assets are packed apart from the
# code, so changing a picture repacks only.
file(GLOB_RECURSE KUNOICHI_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
file(GLOB KUNOICHI_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
file(GLOB KUNOICHI_PAGE_SCRIPTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/build/*.py")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/serve.json"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/build/make_page.py"
          --assets "${CMAKE_SOURCE_DIR}/assets" --font "${KUNOICHI_WEB_FONT}"
          --page "${CMAKE_SOURCE_DIR}/web/page" --worker-template "${CMAKE_SOURCE_DIR}/web/service_worker.js"
          --out "${CMAKE_BINARY_DIR}" --cache "${CMAKE_BINARY_DIR}/shrunk-assets"
          --version "${PROJECT_VERSION}"
  DEPENDS kunoichi ${KUNOICHI_ASSET_FILES} ${KUNOICHI_PAGE_FILES} ${KUNOICHI_PAGE_SCRIPTS}
          "${CMAKE_SOURCE_DIR}/web/service_worker.js" "${KUNOICHI_WEB_FONT}"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Packing the assets and writing the page")
add_custom_target(kunoichi_page ALL DEPENDS "${CMAKE_BINARY_DIR}/serve.json")
