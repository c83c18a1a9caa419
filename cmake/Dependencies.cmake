# System libraries behind the platform layer. Each is wrapped in an imported target so that the
# layer links them by one name whether or not the library ships a pkg-config file.

find_package(JPEG REQUIRED)
find_package(Iconv)

function(tessara_find_library target header lib)
  find_path(${target}_INCLUDE ${header} PATH_SUFFIXES ${ARGN})
  find_library(${target}_LIB ${lib})
  if(NOT ${target}_INCLUDE OR NOT ${target}_LIB)
    message(FATAL_ERROR "${target}: ${header} or lib${lib} not found; run scripts/install-deps.sh")
  endif()
  add_library(dep::${target} UNKNOWN IMPORTED)
  set_target_properties(dep::${target} PROPERTIES IMPORTED_LOCATION ${${target}_LIB}
    INTERFACE_INCLUDE_DIRECTORIES ${${target}_INCLUDE})
endfunction()

tessara_find_library(csv csv.h csv)
tessara_find_library(emf2svg emf2svg.h emf2svg)
pkg_check_modules(MDB REQUIRED IMPORTED_TARGET libmdb)
pkg_check_modules(WMF REQUIRED IMPORTED_TARGET libwmf)
# Guesses the code page of a file that is not UTF-8 and names none.
pkg_check_modules(UCHARDET REQUIRED IMPORTED_TARGET uchardet)
add_library(dep::wmf ALIAS PkgConfig::WMF)
tessara_find_library(shp shapefil.h shp)
# Encodes the barcodes and lays out their bars and text as vectors.
tessara_find_library(zint zint.h zint)
# Workbooks: the zip container of .xlsx and .ods files, and the old binary .xls files.
pkg_check_modules(QUAZIP REQUIRED IMPORTED_TARGET quazip1-qt6)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
