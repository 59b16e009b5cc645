# Third-party libraries, each wrapped once so the layers link one name.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither pkg-config nor CMake files on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

# Debian's compiled fmt speaks libstdc++'s std::string: a libc++ build takes
# fmt in its header-only form. (pugixml, Bullet and Recast pass no standard
# types across the calls the game makes, and the rest are C.)
if(BRASMOOR_LIBCXX)
  set(fmt_target fmt::fmt-header-only)
else()
  set(fmt_target fmt::fmt)
endif()
add_library(brasmoor_deps_platform INTERFACE)
target_link_libraries(brasmoor_deps_platform INTERFACE
  glm::glm SQLite::SQLite3 CURL::libcurl pugixml::pugixml nlohmann_json::nlohmann_json ${fmt_target}
  PkgConfig::BULLET Recast::DetourCrowd Recast::Detour Recast::Recast Threads::Threads)
target_compile_definitions(brasmoor_deps_platform INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Window, GL and sound: only the SDL backend links these.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(brasmoor_deps_sdl INTERFACE)
target_link_libraries(brasmoor_deps_sdl INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf OpenAL::OpenAL
  PkgConfig::EPOXY PkgConfig::STB)
# The UI's font is looked up through fontconfig where there is one; without
# it the game falls back to the DejaVu files at their Debian place.
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
if(FONTCONFIG_FOUND)
  target_link_libraries(brasmoor_deps_sdl INTERFACE PkgConfig::FONTCONFIG)
  target_compile_definitions(brasmoor_deps_sdl INTERFACE BRASMOOR_HAVE_FONTCONFIG)
endif()
