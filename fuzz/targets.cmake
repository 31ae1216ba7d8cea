# The fuzz targets, shared by the fuzzing build and the regression replays run by ctest.
set(VENEER_FUZZ_TARGETS
  fuzz_dib_stream
  fuzz_dib_resource
  fuzz_skin_file
  fuzz_bitmap_list)
