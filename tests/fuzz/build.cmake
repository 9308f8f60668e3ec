# Builds the fuzz targets with clang in BINARY_DIR (run by the suite's fuzz.build test).
foreach(var SOURCE_DIR BINARY_DIR CC CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} -DLUMORA_FUZZ=ON
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j 4 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
foreach(target settings config cipher table_json table_moves saved_match)
  file(MAKE_DIRECTORY ${BINARY_DIR}/work/${target})
endforeach()
