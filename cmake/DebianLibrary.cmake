# A C library of Debian's: on Linux the one of its -dev package; in the Windows and
# page builds, for which Debian packages none, one built for the target from
# Debian's own source package by scripts/debian-source-library.sh, once per build
# folder (BUILD/debian-source/TARGET; remove it to build again).
#
#   debian_library(PREFIX MODULE SOURCE_PACKAGE)
#     a library with a pkg-config file: the imported target PkgConfig::PREFIX, as
#     pkg_check_modules makes it;
#   debian_library(PREFIX HEADER LIBRARY SOURCE_PACKAGE)
#     one without: PREFIX_INCLUDE_DIR (where HEADER is) and PREFIX_LIBRARY (the
#     library LIBRARY; in a cross build the static one, libLIBRARY.a, so that the
#     programs need no DLL).
find_package(PkgConfig REQUIRED)

# Builds SOURCE_PACKAGE for the cross target once, and sets `installed` to its prefix.
function(debian_source_build source_package installed)
  if(WIN32)
    set(target mingw-i686)
  elseif(EMSCRIPTEN)
    set(target emscripten)
  else()
    message(FATAL_ERROR "No Debian source build of ${source_package} for this target")
  endif()
  set(root ${CMAKE_BINARY_DIR}/debian-source)
  set(prefix ${root}/${target})
  if(NOT EXISTS ${prefix}/${source_package}.built)
    message(STATUS "Building ${source_package} for ${target} from Debian's source package")
    file(MAKE_DIRECTORY ${root})
    execute_process(
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/debian-source-library.sh ${source_package} ${target}
        ${prefix}
      OUTPUT_FILE ${root}/${source_package}.log ERROR_FILE ${root}/${source_package}.log
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Building ${source_package} for ${target} failed: see ${root}/${source_package}.log")
    endif()
  endif()
  set(${installed} ${prefix} PARENT_SCOPE)
endfunction()

function(debian_library prefix)
  if(ARGC EQUAL 3)
    set(module ${ARGV1})
    set(source_package ${ARGV2})
  elseif(ARGC EQUAL 4)
    set(header ${ARGV1})
    set(library ${ARGV2})
    set(source_package ${ARGV3})
  else()
    message(FATAL_ERROR "debian_library(PREFIX MODULE SOURCE_PACKAGE) or (PREFIX HEADER LIBRARY SOURCE_PACKAGE)")
  endif()
  set(search)
  set(names ${library})
  if(CMAKE_CROSSCOMPILING)
    debian_source_build(${source_package} installed)
    # Only the target's own files, under the target's prefix.
    list(APPEND CMAKE_FIND_ROOT_PATH ${installed})
    set(search NO_DEFAULT_PATH PATHS ${installed})
    set(names lib${library}.a)
  endif()
  if(module)
    if(CMAKE_CROSSCOMPILING)
      set(saved_libdir "$ENV{PKG_CONFIG_LIBDIR}")
      set(ENV{PKG_CONFIG_LIBDIR} ${installed}/lib/pkgconfig)
    endif()
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    if(CMAKE_CROSSCOMPILING)
      set(ENV{PKG_CONFIG_LIBDIR} "${saved_libdir}")
    endif()
  else()
    find_path(${prefix}_INCLUDE_DIR ${header} REQUIRED ${search} PATH_SUFFIXES include)
    find_library(${prefix}_LIBRARY NAMES ${names} REQUIRED ${search} PATH_SUFFIXES lib)
  endif()
endfunction()
