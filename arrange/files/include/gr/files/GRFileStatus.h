/* Result codes of the engine's files; usable from C and C++. */
#ifndef GR_FILES_GRFILESTATUS_H
#define GR_FILES_GRFILESTATUS_H

enum {
    GR_FILE_OK = 0,
    /* The file cannot be opened, read or written. */
    GR_FILE_CANNOT_OPEN = 2,
    /* The file cannot be closed, was not open, or a write failed before closing. */
    GR_FILE_CANNOT_CLOSE = 3,
    /* An argument is missing, or the settings give no drawable page. */
    GR_FILE_MISSING_ARGUMENT = 4,
    /* The content is refused: a name that cannot stand on a line of its own, a
       file that refers back to itself through fold or intermediate files, or a
       name that does not tell two views apart. */
    GR_FILE_BAD_CONTENT = 5,
    /* No file name (or no digraph) was given. */
    GR_FILE_NO_NAME = 6,
    /* Memory ran out (answered by the plain functions). */
    GR_FILE_NO_MEMORY = 7
};

#endif
