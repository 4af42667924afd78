// Leaks LeakSanitizer is told to pass over in the tests: fontconfig keeps a
// few bytes of its parsed configuration unreachable once the printed reports
// have loaded it (pango has it loaded once per process, on a thread of its
// own). Only allocations made inside fontconfig itself; nothing of
// Tallywick's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
