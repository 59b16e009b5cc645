# The web build's libraries: built by scripts/web-deps.sh from Debian's
# sources into a cache, found there through BRASMOOR_WEB_PREFIX. The same
# wrapper names as the desktop's, so the layers link what they always link.
set(BRASMOOR_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps.sh prints")
if(NOT BRASMOOR_WEB_PREFIX OR NOT EXISTS "${BRASMOOR_WEB_PREFIX}/lib")
  message(FATAL_ERROR "Set BRASMOOR_WEB_PREFIX to the prefix scripts/web-deps.sh prints (scripts/web.sh does)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${BRASMOOR_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${BRASMOOR_WEB_PREFIX}")
set(web_include "${BRASMOOR_WEB_PREFIX}/include")
set(web_lib "${BRASMOOR_WEB_PREFIX}/lib")

find_package(pugixml CONFIG REQUIRED)

# A static library of the prefix as an imported target.
function(brasmoor_web_library target file)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
brasmoor_web_library(web::sqlite3 libsqlite3.a "${web_include}")
brasmoor_web_library(web::BulletDynamics libBulletDynamics.a "${web_include}/bullet")
brasmoor_web_library(web::BulletCollision libBulletCollision.a "${web_include}/bullet")
brasmoor_web_library(web::LinearMath libLinearMath.a "${web_include}/bullet")
brasmoor_web_library(web::Recast libRecast.a "${web_include}/recastnavigation")
brasmoor_web_library(web::Detour libDetour.a "${web_include}/recastnavigation")
brasmoor_web_library(web::DetourCrowd libDetourCrowd.a "${web_include}/recastnavigation")
brasmoor_web_library(web::SDL2 libSDL2.a "${web_include};${web_include}/SDL2")
brasmoor_web_library(web::SDL2_ttf libSDL2_ttf.a "${web_include}/SDL2")
brasmoor_web_library(web::freetype libfreetype.a "${web_include}/freetype2")

add_library(brasmoor_deps_platform INTERFACE)
target_link_libraries(brasmoor_deps_platform INTERFACE
  web::sqlite3 pugixml::pugixml web::DetourCrowd web::Detour web::Recast
  web::BulletDynamics web::BulletCollision web::LinearMath)
target_include_directories(brasmoor_deps_platform INTERFACE "${web_include}")
# fmt in its header-only form: one library fewer to build for the web.
target_compile_definitions(brasmoor_deps_platform INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL FMT_HEADER_ONLY)

# stb's image reader and writer, which the desktop takes from Debian's prebuilt libstb.
# Written only when it changes, so a new configure rebuilds nothing.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stb_images.c" CONTENT
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
add_library(web_stb STATIC "${CMAKE_BINARY_DIR}/stb_images.c")
target_include_directories(web_stb PUBLIC "${web_include}/stb" "${web_include}")

# WebGL 2 (GLSL ES 3.00) behind the GLES 3 headers, OpenAL built into emscripten.
add_library(brasmoor_deps_sdl INTERFACE)
target_link_libraries(brasmoor_deps_sdl INTERFACE web::SDL2_ttf web::freetype web::SDL2 web_stb)
target_link_options(brasmoor_deps_sdl INTERFACE -lopenal -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
