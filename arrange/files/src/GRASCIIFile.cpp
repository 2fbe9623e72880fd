#include "gr/files/GRASCIIFile.h"
#include "gr/GRCopy.h"

#include "GRFilesFormat.h"
#include "gr/files/GRFileStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

namespace {

bool isStrippable(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

} // namespace

GRASCIIFile::GRASCIIFile() = default;

GR_COPY_DEFINE(GRASCIIFile, GRObject());

GRASCIIFile::~GRASCIIFile()
{
    flushPending();
}

namespace {

// Gathered text goes to the stream in pieces of about this size.
constexpr std::size_t pendingLimit = 1 << 16;

} // namespace

bool GRASCIIFile::flushPending()
{
    if (pending_.empty())
        return true;
    std::FILE* stream = stream_.get();
    const bool written
        = stream && fwrite_unlocked(pending_.data(), 1, pending_.size(), stream) == pending_.size();
    pending_.clear();
    if (!written)
        dropStream();
    return written;
}

void GRASCIIFile::GRASCIIFilememberCopy(const GRASCIIFile&)
{
}

int GRASCIIFile::isDoubleSlashString(const char* text)
{
    return text && text[0] == '/' && text[1] == '/' ? 1 : 0;
}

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
    const long at = searchForToken(name, "/\\:", '-');
    if (at < 0) {
        file = name;
        return;
    }
    path.assign(name, static_cast<std::size_t>(at) + 1);
    file = name + at + 1;
}

int GRASCIIFile::canClose(int open)
{
    return open_ = open;
}

int GRASCIIFile::canClose()
{
    return open_;
}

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
    readFailed_ = false;
    column_ = 0;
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
    flushPending();
    // A stream dropped by a failed write reports that failure here, once.
    std::FILE* stream = stream_.release();
    if (!stream || std::fclose(stream) != 0)
        return GR_FILE_CANNOT_CLOSE;
    fileName_.clear();
    pathName_.clear();
    return GR_FILE_OK;
}

bool GRASCIIFile::readLine(std::string& line)
{
    line.clear();
    if (!stream_ || !flushPending())
        return false;
    char buffer[maxLineLength + 1];
    if (!std::fgets(buffer, sizeof buffer, stream_.get())) {
        readFailed_ = std::ferror(stream_.get()) != 0;
        return false;
    }
    line.assign(buffer);
    stripBuffer(line);
    return true;
}

bool GRASCIIFile::readRecord(std::string& line, bool& cut)
{
    line.clear();
    cut = false;
    if (!stream_ || !flushPending())
        return false;
    // The whole line comes in one call; what follows a NUL byte is no part
    // of it for the reader, as with readLine. One character past the limit
    // is kept, to tell a long line from a full one.
    std::FILE* stream = stream_.get();
    char* record = record_.get();
    const ssize_t got = getdelim(&record, &recordCapacity_, '\n', stream);
    static_cast<void>(record_.release());
    record_.reset(record);
    if (got < 0) {
        readFailed_ = std::ferror(stream) != 0;
        return false;
    }
    std::size_t size = static_cast<std::size_t>(got);
    if (size > 0 && record[size - 1] == '\n')
        --size;
    if (const void* nul = std::memchr(record, '\0', size))
        size = static_cast<std::size_t>(static_cast<const char*>(nul) - record);
    const std::size_t length = std::min(size, maxLineLength + 1);
    cut = std::any_of(record + length, record + size, [](char c) { return !isStrippable(c); });
    line.assign(record, length);
    stripBuffer(line);
    if (line.size() > maxLineLength) {
        cut = true;
        line.resize(maxLineLength);
        stripBuffer(line);
    }
    return true;
}

int GRASCIIFile::append(std::string_view text)
{
    if (!stream_)
        return GR_FILE_CANNOT_OPEN;
    // The longest line is a limit of the format: a longer one fails as a whole.
    std::size_t column = column_;
    for (std::size_t at = 0; at < text.size();) {
        const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
        const std::size_t stop = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                       : text.size();
        if (column + (stop - at) > maxLineLength) {
            dropStream();
            return GR_FILE_CANNOT_OPEN;
        }
        column = found ? 0 : column + (stop - at);
        at = found ? stop + 1 : stop;
    }
    pending_.append(text);
    if (pending_.size() >= pendingLimit && !flushPending())
        return GR_FILE_CANNOT_OPEN;
    column_ = column;
    dirty_ = 1;
    return GR_FILE_OK;
}

int GRASCIIFile::appendLine(std::string_view text)
{
    const int result = append(text);
    if (!stream_)
        return result | GR_FILE_CANNOT_OPEN;
    pending_.push_back('\n');
    column_ = 0;
    dirty_ = 1;
    return result;
}

void GRASCIIFile::dropStream()
{
    // What was accepted before the failure still reaches the file.
    if (stream_ && !pending_.empty())
        fwrite_unlocked(pending_.data(), 1, pending_.size(), stream_.get());
    pending_.clear();
    stream_.reset();
}

int GRASCIIFile::write(const char* text)
{
    return text ? append(text) : GR_FILE_CANNOT_OPEN;
}

int GRASCIIFile::write(long value)
{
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
    return appendLine(std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::writeLine(int value)
{
    char text[24];
    return appendLine(std::string_view(text, static_cast<std::size_t>(GRFormatLong(text, value) - text)));
}

int GRASCIIFile::writeLine(unsigned int value)
{
    char text[24];
    return appendLine(std::string_view(text, static_cast<std::size_t>(GRFormatUnsignedLong(text, value) - text)));
}

int GRASCIIFile::writeLine(double value, const char* format)
{
    return format ? appendLine(GRFormatDouble(format, value)) : GR_FILE_CANNOT_OPEN;
}

long GRASCIIFile::searchForToken(const char* text, const char* tokens, char direction) const
{
    if (!text || !tokens)
        return -1;
    if (direction == '+') {
        const std::size_t at = std::strcspn(text, tokens);
        return text[at] ? static_cast<long>(at) : -1;
    }
    if (direction == '-') {
        for (long at = static_cast<long>(std::strlen(text)) - 1; at >= 0; --at)
            if (std::strchr(tokens, text[at]))
                return at;
    }
    return -1;
}
