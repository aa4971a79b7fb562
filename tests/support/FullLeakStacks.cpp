// For test programs that run Qt on a real X server: LeakSanitizer records each allocation's
// whole stack instead of the quick walk along frame pointers, which stops at the first system
// library built without them. Qt's D-Bus thread may leave a few blocks behind at the end of the
// process; only with the whole stack do they show the library that made them and meet its
// suppression, while a block of ours still shows our code. Options from the environment still
// come on top of these.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
