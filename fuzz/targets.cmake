# The fuzz targets: one source fuzz/<name>.cpp and one seed corpus fuzz/corpus/<name>/ each.
set(KELVORAN_FUZZ_TARGETS
  fuzz_wave_blend
  fuzz_file_reader
  fuzz_riff_header
  fuzz_aiff_header
  fuzz_value_text
  fuzz_relation_search
  fuzz_file_info_text
  fuzz_samples_fields)
