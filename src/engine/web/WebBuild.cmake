# Settings of the browser build (emcmake cmake, see `make web`). Debian's Emscripten
# ships its own libc++ without <coroutine> and no CMake packages for the host's
# header-only libraries, so both are supplied here.
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -fexceptions")
# The settings file and the configuration parser catch the JSON library's exceptions.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)

# nlohmann-json is header-only: its Debian headers are shared through a link of their
# folder alone (the rest of /usr/include is the host's C library and must stay out).
set(lumora_web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${lumora_web_include})
if(NOT EXISTS ${lumora_web_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${lumora_web_include}/nlohmann SYMBOLIC)
endif()
set(LUMORA_WEB_HOST_HEADERS ${lumora_web_include} CACHE INTERNAL "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cmake CACHE PATH "" FORCE)
