# A C library found through its pkg-config module: on Linux the one of Debian's
# -dev package; in the Windows and page builds, for which Debian packages none, one
# built for the target from Debian's own source package by
# scripts/debian-source-library.sh, once per build folder
# (BUILD/debian-source/TARGET; remove it to build again).
#
#   debian_library(PREFIX MODULE SOURCE_PACKAGE)
#
# makes the imported target PkgConfig::PREFIX, as pkg_check_modules does.
find_package(PkgConfig REQUIRED)

function(debian_library prefix module source_package)
  if(NOT CMAKE_CROSSCOMPILING)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    return()
  endif()
  if(WIN32)
    set(target mingw-i686)
  elseif(EMSCRIPTEN)
    set(target emscripten)
  else()
    message(FATAL_ERROR "No Debian source build of ${source_package} for this target")
  endif()
  set(root ${CMAKE_BINARY_DIR}/debian-source)
  set(installed ${root}/${target})
  if(NOT EXISTS ${installed}/${source_package}.built)
    message(STATUS "Building ${source_package} for ${target} from Debian's source package")
    file(MAKE_DIRECTORY ${root})
    execute_process(
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/debian-source-library.sh ${source_package} ${target}
        ${installed}
      OUTPUT_FILE ${root}/${source_package}.log ERROR_FILE ${root}/${source_package}.log
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Building ${source_package} for ${target} failed: see ${root}/${source_package}.log")
    endif()
  endif()
  # Only the target's own modules, and its library under the target's prefix.
  set(saved_libdir "$ENV{PKG_CONFIG_LIBDIR}")
  set(ENV{PKG_CONFIG_LIBDIR} ${installed}/lib/pkgconfig)
  list(APPEND CMAKE_FIND_ROOT_PATH ${installed})
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
  set(ENV{PKG_CONFIG_LIBDIR} "${saved_libdir}")
endfunction()
