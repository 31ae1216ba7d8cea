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
# Targets that reach past the exported API (window-system state, internal chunk readers)
# link every object instead of the shared library.
set(VENEER_FUZZ_INTERNAL fuzz_skin_window fuzz_skin_info)
# Sources a target compiles in beside its own.
set(VENEER_FUZZ_SOURCES_fuzz_skin_info
  ${CMAKE_CURRENT_LIST_DIR}/../tools/veneer-skin/cmd_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/veneer-skin/designs.cpp)
