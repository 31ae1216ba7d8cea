# veneer_add_skin(TARGET name SOURCE skin.toml [OUTPUT file])
#
# Compiles a skin's source form with veneer-skin at build time into OUTPUT (relative to the
# current binary directory; by default name.vmk there), as the target `name`, built by
# default. The skin is compiled again whenever the TOML or any picture it names changes:
# veneer-skin lists what it read in a depfile. The skin file's path is the target's
# VENEER_SKIN_FILE property, for $<TARGET_PROPERTY:name,VENEER_SKIN_FILE>.
#
# It needs the tool: find_package(veneer COMPONENTS tools), or this source tree's own build.
function(veneer_add_skin)
  cmake_parse_arguments(PARSE_ARGV 0 VAS "" "TARGET;SOURCE;OUTPUT" "")
  if(VAS_UNPARSED_ARGUMENTS OR NOT VAS_TARGET OR NOT VAS_SOURCE)
    message(FATAL_ERROR
      "veneer_add_skin(TARGET name SOURCE skin.toml [OUTPUT file]): got ${ARGV}")
  endif()
  if(NOT TARGET veneer::veneer-skin)
    message(FATAL_ERROR "veneer_add_skin needs the veneer-skin tool: "
      "find_package(veneer REQUIRED COMPONENTS tools)")
  endif()
  get_filename_component(source "${VAS_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(VAS_OUTPUT)
    get_filename_component(output "${VAS_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${VAS_TARGET}.vmk")
  endif()
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${VAS_TARGET}.vmk.d")
  add_custom_command(OUTPUT "${output}"
    COMMAND veneer::veneer-skin compile "${source}" -o "${output}" --depfile "${depfile}"
    DEPENDS "${source}" veneer::veneer-skin
    DEPFILE "${depfile}"
    COMMENT "Compiling the skin ${VAS_TARGET}"
    VERBATIM)
  add_custom_target(${VAS_TARGET} ALL DEPENDS "${output}")
  set_target_properties(${VAS_TARGET} PROPERTIES VENEER_SKIN_FILE "${output}")
endfunction()
