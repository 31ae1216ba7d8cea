# The fuzz targets, shared by the fuzzing build and the regression replays run by ctest.
set(VENEER_FUZZ_TARGETS
  fuzz_dib_stream
  fuzz_dib_resource
  fuzz_skin_file
  fuzz_bitmap_list
  fuzz_dib_edit
  fuzz_skin_app
  fuzz_skin_window
  fuzz_skin_info)
# Targets that reach past the exported API (window-system state) link every object instead
# of the shared library.
set(VENEER_FUZZ_INTERNAL fuzz_skin_window)
# Sources a target compiles in beside its own.
set(VENEER_FUZZ_SOURCES_fuzz_skin_info
  ${CMAKE_CURRENT_LIST_DIR}/../tools/veneer-skin/cmd_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/veneer-skin/controlkinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/veneer-skin/designs.cpp)

# Skins for more seeds of the skin-file targets, beside the test skins the seed writer makes
# itself, when the tools are built: a skin.toml is compiled by veneer-skin, any other entry is
# a skin file another target makes (name that target in VENEER_FUZZ_SKIN_DEPENDS), e.g.
# ${CMAKE_BINARY_DIR}/examples/player/skins/midnight.vmk with player-skins. One line per skin.
set(VENEER_FUZZ_SKIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../examples/skins/compact/skin.toml)
set(VENEER_FUZZ_SKIN_DEPENDS)
# The demo player's skins, drawn and compiled when the examples are built.
if(VENEER_BUILD_EXAMPLES AND VENEER_BUILD_TOOLS)
  list(APPEND VENEER_FUZZ_SKIN_SOURCES
    ${CMAKE_BINARY_DIR}/examples/player/skins/midnight.vmk
    ${CMAKE_BINARY_DIR}/examples/player/skins/copper.vmk)
  set(VENEER_FUZZ_SKIN_DEPENDS player-skins)
endif()

# The name a seed skin takes from where it comes from: examples/skins/compact/skin.toml
# becomes examples_skins_compact, <build>/examples/player/skins/midnight.vmk
# examples_player_skins_midnight.
function(veneer_fuzz_skin_name source out_var)
  get_filename_component(source ${source} ABSOLUTE)
  if(source MATCHES "\\.toml$")
    get_filename_component(source ${source} DIRECTORY)
  else()
    get_filename_component(stem ${source} NAME_WE)
    get_filename_component(source ${source} DIRECTORY)
    set(source ${source}/${stem})
  endif()
  if(source MATCHES "^${CMAKE_BINARY_DIR}/")
    file(RELATIVE_PATH name ${CMAKE_BINARY_DIR} ${source})
  else()
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  endif()
  string(REPLACE "/" "_" name "${name}")
  set(${out_var} ${name} PARENT_SCOPE)
endfunction()

# Adds TARGET, which puts every seed skin into OUT_DIR as <veneer_fuzz_skin_name>.vmk;
# without the tools it does nothing.
function(veneer_fuzz_compiled_skins target out_dir)
  set(outputs)
  if(VENEER_BUILD_TOOLS)
    foreach(source IN LISTS VENEER_FUZZ_SKIN_SOURCES)
      get_filename_component(source ${source} ABSOLUTE)
      veneer_fuzz_skin_name(${source} name)
      set(out ${out_dir}/${name}.vmk)
      if(source MATCHES "\\.toml$")
        get_filename_component(folder ${source} DIRECTORY)
        file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*)
        set(make veneer-skin compile ${source} -o ${out})
        set(depends veneer-skin ${inputs})
      else()
        set(make ${CMAKE_COMMAND} -E copy ${source} ${out})
        set(depends ${source})
      endif()
      add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${make}
        DEPENDS ${depends} ${VENEER_FUZZ_SKIN_DEPENDS}
        COMMENT "Seed skin ${name}"
        VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endif()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
