// Sanitizer settings of the libFuzzer targets. A fuzz input frees everything it allocates within
// microseconds, so a small quarantine still catches a use after free; the default quarantine of
// 256 MB and the 0xbe fill of every new block made each input touch fresh pages and cost more in
// page faults than the code under test.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:max_malloc_fill_size=0";
}
