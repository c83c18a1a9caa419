# The layers are static libraries. Files are gathered by folder; inside the subsystem folders a file
# whose name ends in Form, Dialog, Frame or Window is window code and goes to tessara_ui, so the
# document, rendering and print code never links or includes QtWidgets.

set(TESSARA_WINDOW_FILE_REGEX "(Form|Dialog|Frame|Window)\\.cpp$")

file(GLOB TESSARA_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
set(TESSARA_CORE_SOURCES)
set(TESSARA_UI_SOURCES)
foreach(folder settings catalogue patterns printing import)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${folder_sources})
    if(source MATCHES "${TESSARA_WINDOW_FILE_REGEX}")
      list(APPEND TESSARA_UI_SOURCES ${source})
    else()
      list(APPEND TESSARA_CORE_SOURCES ${source})
    endif()
  endforeach()
endforeach()
file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/*.cpp)
list(APPEND TESSARA_UI_SOURCES ${ui_sources})
file(GLOB TESSARA_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.qrc)

add_library(tessara_platform STATIC ${TESSARA_PLATFORM_SOURCES})
target_include_directories(tessara_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tessara_platform PUBLIC Qt6::Core Qt6::Gui Qt6::Svg Qt6::PrintSupport
  PRIVATE JPEG::JPEG dep::csv dep::emf2svg dep::wmf dep::shp PkgConfig::MDB)
if(Iconv_FOUND AND NOT Iconv_IS_BUILT_IN)
  target_link_libraries(tessara_platform PRIVATE Iconv::Iconv)
endif()

add_library(tessara_core STATIC ${TESSARA_CORE_SOURCES})
target_link_libraries(tessara_core PUBLIC tessara_platform)

add_library(tessara_ui STATIC ${TESSARA_UI_SOURCES} ${TESSARA_RESOURCES})
set_target_properties(tessara_ui PROPERTIES AUTORCC ON)
target_link_libraries(tessara_ui PUBLIC tessara_core Qt6::Widgets Qt6::SvgWidgets)
