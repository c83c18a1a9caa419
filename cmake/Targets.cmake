# The layers are static libraries, one per folder, each linking only the one below it:
#
#   platform -> settings -> catalogue -> patterns -> printing -> import -> ui -> app
#
# Only tessara_ui links QtWidgets, so the document, rendering and print code cannot use a widget.
# The libraries stop a lower layer from linking a higher one; cmake/CheckLayers.cmake reads every
# #include against the same order, since a header alone would compile anywhere. ui/ is one library
# in rooms (main, editor, elements, design, print, data, common), one folder each.

set(TESSARA_LAYERS platform settings catalogue patterns printing import ui app)

set(below)
foreach(layer ${TESSARA_LAYERS})
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  if(layer STREQUAL "app")
    list(FILTER own EXCLUDE REGEX "/main\\.cpp$")
  endif()
  if(layer STREQUAL "ui")
    file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.qrc)
    list(APPEND own ${resources})
  endif()
  add_library(tessara_${layer} STATIC ${own})
  target_include_directories(tessara_${layer} PUBLIC ${CMAKE_SOURCE_DIR})
  if(below)
    target_link_libraries(tessara_${layer} PUBLIC tessara_${below})
  endif()
  set(below ${layer})
endforeach()

target_link_libraries(tessara_platform PUBLIC Qt6::Core Qt6::Gui Qt6::Svg Qt6::PrintSupport Qt6::Pdf
  PRIVATE Qt6::Sql JPEG::JPEG dep::csv dep::emf2svg dep::wmf dep::shp dep::zint PkgConfig::MDB
  PkgConfig::UCHARDET PkgConfig::QUAZIP PkgConfig::FREEXL)
if(Iconv_FOUND AND NOT Iconv_IS_BUILT_IN)
  target_link_libraries(tessara_platform PRIVATE Iconv::Iconv)
endif()
set_target_properties(tessara_ui PROPERTIES AUTORCC ON)
target_link_libraries(tessara_ui PUBLIC Qt6::Widgets Qt6::SvgWidgets)
target_compile_definitions(tessara_app PRIVATE TESSARA_VERSION="${PROJECT_VERSION}")

# The include check runs whenever a source or header changes, and fails the build on a wrong one.
set(layer_files)
foreach(layer ${TESSARA_LAYERS})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/${layer}/*.h)
  list(APPEND layer_files ${files})
endforeach()
set(layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(OUTPUT ${layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} "-DLAYERS=${TESSARA_LAYERS}"
          -DSTAMP=${layer_stamp}
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${layer_files} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that every layer includes only the layers below it" VERBATIM)
add_custom_target(tessara_layers ALL DEPENDS ${layer_stamp})
foreach(layer ${TESSARA_LAYERS})
  add_dependencies(tessara_${layer} tessara_layers)
endforeach()
