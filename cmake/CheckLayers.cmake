# Reads the #include lines of every file of the layer folders and fails when a file includes a
# header of a layer above its own. Inside ui/, the rooms stand on ui/common, which includes no other
# room. Run by the build: cmake -DSOURCE_DIR=… -DLAYERS=… -DSTAMP=… -P CheckLayers.cmake

set(faults)
foreach(layer ${LAYERS})
  list(FIND LAYERS ${layer} own)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" folder ${header})
      list(FIND LAYERS "${folder}" used)
      if(used GREATER own)
        list(APPEND faults "${file}: includes \"${header}\" (${folder}), above its layer (${layer})")
      elseif(file MATCHES "^ui/common/" AND header MATCHES "^ui/" AND NOT header MATCHES "^ui/common/")
        list(APPEND faults "${file}: includes \"${header}\", a room of ui/ above ui/common")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN LAYERS " -> " order)
  message(FATAL_ERROR "Layer order ${order} broken:\n  ${text}")
endif()
file(WRITE ${STAMP} "ok\n")
