# The game as a page: app.js + app.wasm + app.data (the packed data) beside our own
# index.html, all written to BLOCKHAUL_WEB_SITE_DIR.
set(web_dir "${CMAKE_SOURCE_DIR}/platform/backend/web")
add_executable(blockhaul WebMain.cpp)
target_include_directories(blockhaul PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(blockhaul PRIVATE bh_app)
set_target_properties(blockhaul PROPERTIES OUTPUT_NAME app SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${BLOCKHAUL_WEB_SITE_DIR}")
target_link_options(blockhaul PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_blockhaul_probe']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--preload-file ${BLOCKHAUL_DATA_DIR}@/data"
  "SHELL:--exclude-file ${BLOCKHAUL_DATA_DIR}/README.md")
# The packed data and the page's script are inputs of the link.
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS "${BLOCKHAUL_DATA_DIR}/*")
set_property(TARGET blockhaul APPEND PROPERTY LINK_DEPENDS ${web_data} "${web_dir}/pre.js")
add_custom_command(TARGET blockhaul POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_dir}/index.html" "${BLOCKHAUL_WEB_SITE_DIR}/index.html")
