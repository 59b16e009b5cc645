# The page: brasmoor.js/.wasm, the content and the font packed into
# brasmoor.data, and the page's own files from app/web beside them.
add_executable(brasmoor app/WebMain.cpp)
target_compile_options(brasmoor PRIVATE -Wall -Wextra -Wpedantic ${web_warnings})
target_link_libraries(brasmoor PRIVATE brasmoor_app)
set(font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(brasmoor PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFETCH=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','ccall','allocateUTF8']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/content"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET brasmoor APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js)

file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*)
list(FILTER page_files EXCLUDE REGEX "/pre\\.js$")
set(copied)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name} DEPENDS ${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name})
  list(APPEND copied ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon.svg DEPENDS ${CMAKE_SOURCE_DIR}/packaging/brasmoor.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/brasmoor.svg ${CMAKE_BINARY_DIR}/icon.svg)
list(APPEND copied ${CMAKE_BINARY_DIR}/icon.svg)
# The ad configuration, served from the page's own origin.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/AdsXML/com.orvatek.brasmoor.xml
  DEPENDS ${CMAKE_SOURCE_DIR}/data/ads/AdsXML/com.orvatek.brasmoor.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/ads/AdsXML/com.orvatek.brasmoor.xml
          ${CMAKE_BINARY_DIR}/AdsXML/com.orvatek.brasmoor.xml)
add_custom_target(brasmoor_page ALL DEPENDS ${copied} ${CMAKE_BINARY_DIR}/AdsXML/com.orvatek.brasmoor.xml)
