#pragma once

// Searching NUL-terminated UTF-8 text for a literal pattern or a POSIX extended regular expression.
// "Fold" compares without regard to letter case.

// The scanners work on bytes: the first (or last) position in text[0, length) at which the whole
// pattern matches, or null. An empty pattern matches at the first position (the last: at length).
const char* match(const char* pattern, const char* text, int length, bool fold);
const char* reverse_match(const char* pattern, const char* text, int length, bool fold);

// The finders take and answer character offsets into the whole text. Both outputs are -1 unless a
// match was found; start and end are limited to the text, and a range that is empty after that
// (start past end) finds nothing.
//
// The first / last literal match lying wholly in [start, end).
bool findForwardText(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd);
bool findBackwardText(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd);
// The first match in the text from start on that begins before end; its end may lie past end.
bool findForwardRegex(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd);
// The last match that begins before end, sought from the beginning of the text (start is not
// used); overlapping matches count. A pattern the compiler rejects finds nothing.
bool findBackwardRegex(
    const char* pattern, const char* text, int start, int end, bool fold, int* outStart, int* outEnd);
