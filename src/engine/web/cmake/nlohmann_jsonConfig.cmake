# The browser build's view of Debian's nlohmann-json (see WebBuild.cmake).
set(nlohmann_json_VERSION 3.11.0)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${LUMORA_WEB_HOST_HEADERS}")
endif()
