// Starting the toolkit's display connection leaves allocations of the desktop
// libraries behind that they never free; they are none of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n";
}
