// Starting the toolkit's display connection leaves allocations of the desktop
// libraries behind that they never free; they are none of ours. The styled
// text control keeps one allocation of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n"
           "leak:libwx_gtk3u_stc-3.2.so\n";
}
