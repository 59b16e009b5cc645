# The icon in every size a desktop asks for, drawn at build time from the one
# SVG (packaging/brasmoor.svg) with rsvg-convert, installed into the hicolor
# theme; the 64-pixel one is also built into the executable as its window icon.
find_program(RSVG_CONVERT rsvg-convert)
set(BRASMOOR_ICON_HEADER "")
if(NOT RSVG_CONVERT)
  message(WARNING "rsvg-convert (librsvg2-bin) not found: no PNG icons and no window icon")
  return()
endif()

set(icon_svg ${CMAKE_SOURCE_DIR}/packaging/brasmoor.svg)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brasmoor.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(BRASMOOR_ICON_HEADER ${CMAKE_BINARY_DIR}/generated/WindowIconData.h)
add_custom_command(OUTPUT ${BRASMOOR_ICON_HEADER}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/icons/64x64/brasmoor.png -DOUT=${BRASMOOR_ICON_HEADER}
          -DNAME=windowIconPng -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/icons/64x64/brasmoor.png ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake VERBATIM)
add_custom_target(brasmoor_icons ALL DEPENDS ${icon_pngs} ${BRASMOOR_ICON_HEADER})
