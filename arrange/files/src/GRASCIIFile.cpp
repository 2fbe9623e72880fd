/*
 * Reads and writes text files through one stdio stream, with buffers of its own on both sides.
 * Written text is gathered in a pending string and goes to the stream when that string is large
 * enough, before a read, on reopening, on closing or on destruction. A successful write therefore
 * means only that the text was accepted; a failure may show up in a later call or in close().
 * Input is fetched in blocks and cut into lines, either limited in length or whole. A failed write
 * drops the stream but leaves the object marked open, so that close() can report it.
 */
#include "gr/files/GRASCIIFile.h"

#include "GRFilesFormat.h"
#include "gr/GRCopy.h"
#include "gr/files/GRFileStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool isStrippable(char c)
{
    // Plain char may be signed: byte 0xE9 would then be -23, count as below the blank and be
    // stripped from the end of non-ASCII text. As unsigned it is 233 and stays.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

} // namespace

GRASCIIFile::GRASCIIFile() = default;

GR_COPY_DEFINE(GRASCIIFile, GRObject());

GRASCIIFile::~GRASCIIFile()
{
    // Must run while the stream still exists, or the gathered text is lost. Its result cannot be
    // passed on from here, so a caller who needs to know calls close() first.
    flushPending();
}

namespace {

// Gathered text goes to the stream in pieces of about this size.
constexpr std::size_t pendingLimit = 1 << 16;

} // namespace

// Answers true when nothing is pending, even without a stream. A missing stream or a short write
// answers false and drops the stream.
bool GRASCIIFile::flushPending()
{
    if (pending_.empty())
        return true;
    std::FILE* stream = stream_.get();
    // The unlocked call takes no stream lock, so one object must not be used from several threads
    // at once.
    const bool written
        = stream && fwrite_unlocked(pending_.data(), 1, pending_.size(), stream) == pending_.size();
    // Clear before dropStream(), which writes whatever is still pending; otherwise the part that
    // did reach the stream would be written twice.
    pending_.clear();
    if (!written)
        dropStream();
    return written;
}

// Takes nothing from the source: stream, gathered text and names stay with it, so two objects
// never close the same stream or write the same pending text.
void GRASCIIFile::GRASCIIFilememberCopy(const GRASCIIFile&)
{
}

int GRASCIIFile::isDoubleSlashString(const char* text)
{
    return text && text[0] == '/' && text[1] == '/' ? 1 : 0;
}

// The match is exact: "true", "TRUE " and a null pointer all give 0.
int GRASCIIFile::readTrueOrFalse(const char* text)
{
    return text && std::strcmp(text, "TRUE") == 0 ? 1 : 0;
}

int GRASCIIFile::writeTrueOrFalse(int flag)
{
    return writeLine(flag ? "TRUE" : "FALSE");
}

const char* GRASCIIFile::pPathName()
{
    return pathName_.c_str();
}

const char* GRASCIIFile::pFileName()
{
    return fileName_.c_str();
}

int GRASCIIFile::fileExist(const char* name)
{
    if (!name)
        return 0;
    // The test is an actual open for reading, so a file that exists but may not be read also gives
    // 0.
    std::FILE* stream = std::fopen(name, "r");
    if (!stream)
        return 0;
    std::fclose(stream);
    return 1;
}

void GRASCIIFile::separatePathFromFile(const char* name, std::string& file, std::string& path)
{
    if (!name)
        return;
    // Cuts after the last separator, which stays with the path: "a/b.txt" gives path "a/" and file
    // "b.txt". Without a separator the whole name is the file and path keeps its previous content.
    const long at = searchForToken(name, "/\\:", '-');
    if (at < 0) {
        file = name;
        return;
    }
    path.assign(name, static_cast<std::size_t>(at) + 1);
    file = name + at + 1;
}

// Overwrites the flag that close() tests first: after 0, close() refuses and leaves the stream as
// it is.
int GRASCIIFile::canClose(int open)
{
    return open_ = open;
}

int GRASCIIFile::canClose()
{
    return open_;
}

// Works on the end only and in place: "  ab \r\n" becomes "  ab".
std::string& GRASCIIFile::stripBuffer(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && isStrippable(text[end - 1]))
        --end;
    text.resize(end);
    return text;
}

const char* GRASCIIFile::pPathName(const char* path)
{
    pathName_ = path ? path : "";
    return pathName_.c_str();
}

const char* GRASCIIFile::pFileName(const char* name)
{
    fileName_ = name ? name : "";
    // The file part is discarded; the call is made for its path. The stored file name remains the
    // full name as given.
    std::string file;
    separatePathFromFile(name, file, pathName_);
    return fileName_.c_str();
}

int GRASCIIFile::open(const char* name, int mode)
{
    static constexpr const char* modes[] = {"r", "w", "r+", "a"};
    // An object reused for another file lets go of the previous stream first.
    flushPending();
    stream_.reset();
    inAt_ = inEnd_ = 0;
    readFailed_ = false;
    // The mode is an index into the table above. A null name or a mode outside 0 to 3 takes the
    // same way out as a failed open, after the previous stream has already been let go.
    std::FILE* stream = name && mode >= 0 && mode <= 3 ? std::fopen(name, modes[mode]) : nullptr;
    if (!stream) {
        open_ = 0;
        return GR_FILE_CANNOT_OPEN;
    }
    stream_.reset(stream);
    open_ = 1;
    fileMode_ = mode;
    pFileName(name);
    return GR_FILE_OK;
}

int GRASCIIFile::close()
{
    if (!open_)
        return GR_FILE_CANNOT_CLOSE;
    open_ = 0;
    // The result can be ignored: a failed flush drops the stream, and the null pointer released
    // below then turns into the error.
    flushPending();
    inAt_ = inEnd_ = 0;
    // A stream dropped by a failed write reports that failure here, once.
    std::FILE* stream = stream_.release();
    // Ownership was released above, so the stream is closed once. fclose writes out stdio's own
    // buffer, so a full disk may first show here; on failure the names are kept.
    if (!stream || std::fclose(stream) != 0)
        return GR_FILE_CANNOT_CLOSE;
    fileName_.clear();
    pathName_.clear();
    return GR_FILE_OK;
}

// Refills only when the block is used up, so unread bytes are never overwritten. The caller must
// have checked that there is a stream. False means end of file or a read error, which the callers
// tell apart with ferror.
bool GRASCIIFile::fillInput()
{
    if (inAt_ < inEnd_)
        return true;
    if (!in_)
        in_.reset(new char[inputCapacity]);
    inAt_ = 0;
    inEnd_ = fread_unlocked(in_.get(), 1, inputCapacity, stream_.get());
    return inEnd_ > 0;
}

// False means no line was read; an empty line gives true and an empty string. A line longer than
// the limit comes back in pieces over successive calls.
bool GRASCIIFile::readLine(std::string& line)
{
    line.clear();
    if (!stream_ || !flushPending())
        return false;
    if (!fillInput()) {
        readFailed_ = std::ferror(stream_.get()) != 0;
        return false;
    }
    // As a line read into a buffer of the line length and its end: at most
    // maxLineLength characters, through the newline, up to a NUL byte.
    char kept[maxLineLength];
    std::size_t length = 0;
    do {
        const char* at = in_.get() + inAt_;
        // Bounded both by the bytes left in the block and by the room left in the line, so a line
        // may span two blocks without overrunning the array.
        std::size_t take = std::min(inEnd_ - inAt_, maxLineLength - length);
        const void* newline = std::memchr(at, '\n', take);
        if (newline)
            take = static_cast<std::size_t>(static_cast<const char*>(newline) - at) + 1;
        std::memcpy(kept + length, at, take);
        length += take;
        inAt_ += take;
        if (newline || length == maxLineLength)
            break;
    } while (fillInput());
    // Bytes after a NUL have already been consumed, so they are dropped and do not turn up in the
    // next call.
    line.assign(kept, strnlen(kept, length));
    stripBuffer(line);
    return true;
}

bool GRASCIIFile::readRecord(std::string& line)
{
    line.clear();
    if (!stream_ || !flushPending())
        return false;
    if (!fillInput()) {
        readFailed_ = std::ferror(stream_.get()) != 0;
        return false;
    }
    // Most lines lie whole in the text read, free of NUL bytes.
    {
        const char* at = in_.get() + inAt_;
        const std::size_t available = inEnd_ - inAt_;
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', available));
        const auto size = newline ? static_cast<std::size_t>(newline - at) : available;
        // With no newline in the block, or a NUL in the line, the position has not moved and the
        // loop below starts again from the same byte.
        if (newline && !std::memchr(at, '\0', size)) {
            line.assign(at, size);
            inAt_ += size + 1;
            stripBuffer(line);
            return true;
        }
    }
    // As with readLine, a line ends for the reader at a NUL byte; a line of
    // any length is read whole, across the pieces the stream is read in.
    bool ended = false;
    do {
        const char* at = in_.get() + inAt_;
        const char* end = in_.get() + inEnd_;
        const auto* newline
            = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* stop = newline ? newline : end;
        // Once a NUL is seen nothing more is appended, but the scan goes on to the newline:
        // "ab\0cd\n" gives "ab", and the next call starts after the newline.
        if (!ended) {
            const auto* nul
                = static_cast<const char*>(std::memchr(at, '\0', static_cast<std::size_t>(stop - at)));
            line.append(at, nul ? nul : stop);
            ended = nul != nullptr;
        }
        inAt_ = static_cast<std::size_t>(stop - in_.get()) + (newline ? 1 : 0);
        if (newline)
            break;
    } while (fillInput());
    stripBuffer(line);
    return true;
}

int GRASCIIFile::append(std::string_view text)
{
    if (!stream_)
        return GR_FILE_CANNOT_OPEN;
    pending_.append(text);
    // The text is taken whole before the size is tested, so the pending string may exceed the
    // limit by the length of one piece.
    if (pending_.size() >= pendingLimit && !flushPending())
        return GR_FILE_CANNOT_OPEN;
    dirty_ = 1;
    return GR_FILE_OK;
}

int GRASCIIFile::appendLine(std::string_view text)
{
    const int result = append(text);
    // The append may have dropped the stream while flushing. A newline added now would stay
    // pending with no stream to go to.
    if (!stream_)
        return result | GR_FILE_CANNOT_OPEN;
    pending_.push_back('\n');
    dirty_ = 1;
    return result;
}

void GRASCIIFile::dropStream()
{
    // What was accepted before the failure still reaches the file.
    if (stream_ && !pending_.empty())
        fwrite_unlocked(pending_.data(), 1, pending_.size(), stream_.get());
    pending_.clear();
    inAt_ = inEnd_ = 0;
    // The open flag is left set on purpose of close(), which then gets past its first test, finds
    // no stream and reports the failure.
    stream_.reset();
}

int GRASCIIFile::write(const char* text)
{
    return text ? append(text) : GR_FILE_CANNOT_OPEN;
}

int GRASCIIFile::write(long value)
{
    // Room for the longest 64-bit value, 20 characters with its sign. The formatter answers the
    // end of the digits, so the difference is the length: 2 for 42.
    char text[24];
    return append(std::string_view(text, static_cast<std::size_t>(GRFormatLong(text, value) - text)));
}

int GRASCIIFile::write(unsigned long value)
{
    char text[24];
    return append(std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::write(int value)
{
    char text[24];
    return append(std::string_view(text, static_cast<std::size_t>(GRFormatLong(text, value) - text)));
}

int GRASCIIFile::write(unsigned int value)
{
    char text[24];
    return append(std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::write(double value, const char* format)
{
    return format ? append(GRFormatDouble(format, value)) : GR_FILE_CANNOT_OPEN;
}

int GRASCIIFile::writeLine(const char* text)
{
    return text ? appendLine(text) : GR_FILE_CANNOT_OPEN;
}

int GRASCIIFile::writeLine(long value)
{
    char text[24];
    return appendLine(std::string_view(text, static_cast<std::size_t>(GRFormatLong(text, value) - text)));
}

int GRASCIIFile::writeLine(unsigned long value)
{
    char text[24];
    return appendLine(
        std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::writeLine(int value)
{
    char text[24];
    return appendLine(std::string_view(text, static_cast<std::size_t>(GRFormatLong(text, value) - text)));
}

int GRASCIIFile::writeLine(unsigned int value)
{
    char text[24];
    return appendLine(
        std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::writeLine(double value, const char* format)
{
    return format ? appendLine(GRFormatDouble(format, value)) : GR_FILE_CANNOT_OPEN;
}

// Answers an index or -1: '+' finds the first token character, '-' the last, and other directions
// find none. In "a/b:c" with tokens "/:" these are 1 and 3.
long GRASCIIFile::searchForToken(const char* text, const char* tokens, char direction) const
{
    if (!text || !tokens)
        return -1;
    if (direction == '+') {
        const std::size_t at = std::strcspn(text, tokens);
        // Without a match strcspn answers the full length, where the terminating NUL stands, and
        // that becomes -1.
        return text[at] ? static_cast<long>(at) : -1;
    }
    if (direction == '-') {
        // The index is signed so that it can pass below 0 and end the loop; an empty text starts
        // at -1 and skips it.
        for (long at = static_cast<long>(std::strlen(text)) - 1; at >= 0; --at)
            if (std::strchr(tokens, text[at]))
                return at;
    }
    return -1;
}
