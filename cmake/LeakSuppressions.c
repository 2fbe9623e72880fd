/* Linked into every test program of a sanitizer build. Three libraries lose memory that is not ours to
   free: Fontconfig reaches the values of its patterns through offsets rather than pointers, so
   LeakSanitizer takes the fonts Pango keeps for the life of the process for leaks; and Cairo loses a
   block each time it embeds an OpenType font in a PostScript document. libxdo, the display tests' hands,
   keeps no hold of the keyboard map it reads when opened (Xlib's XkbGetMap, whose callers its frames
   hide) nor of the window properties it searches by. */
const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void)
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:libxdo.so\nleak:XkbGetMap\n";
}
