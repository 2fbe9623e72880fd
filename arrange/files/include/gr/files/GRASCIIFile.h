#pragma once

#include "gr/GRObject.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// The line-oriented text file under every file of the engine: one stream,
// read a line at a time with trailing white space removed, written line by
// line, with "//" keyword lines and the truth values "TRUE" and "FALSE".
// Results are codes (GRFileStatus.h); it never prints.
//
// Lines are written of any length. readLine reads at most maxLineLength
// characters at a time, so a longer line comes back as several; readRecord,
// which the model and navigation files read with, takes every line whole.
class GRASCIIFile : public GRObject {
public:
    static constexpr std::size_t maxLineLength = 253;

    GRASCIIFile();
    // A copy starts as a new, closed file: no stream, key or name is copied.
    GR_COPY_PROTOCOL(GRASCIIFile);
    // Closes an open stream.
    ~GRASCIIFile() override;

    virtual int isDoubleSlashString(const char* text);
    virtual int readTrueOrFalse(const char* text);
    virtual int writeTrueOrFalse(int flag);
    virtual const char* pPathName();
    virtual const char* pFileName();
    virtual int fileExist(const char* name);
    // Splits at the last '/', '\' or ':': the file part goes to file and the
    // directory, separator included, to path. Without a separator the whole
    // name is the file and path is left alone. A null name does nothing.
    virtual void separatePathFromFile(const char* name, std::string& file, std::string& path);
    virtual int canClose(int open);
    virtual int canClose();
    // Removes trailing white space and control characters in place.
    virtual std::string& stripBuffer(std::string& text);
    virtual const char* pPathName(const char* path);
    // Keeps the name as given and derives the path name from it.
    virtual const char* pFileName(const char* name);

    // Mode 0 read, 1 write, 2 read and update, 3 append. 0, or 2 on failure.
    int open(const char* name, int mode);
    // 0, or 3 when nothing is open, a write failed, or closing fails.
    int close();

    // The next line, stripped, into line; false at the end of the file or
    // after a read error (see readFailed).
    bool readLine(std::string& line);
    // The next line read whole, however long, and stripped. False as
    // readLine answers.
    bool readRecord(std::string& line);
    bool readFailed() const { return readFailed_; }

    // The primitives: 0, or 2 when there is no stream or the write fails. A
    // failed write closes the stream, so every later write answers 2 too.
    int append(std::string_view text);
    int appendLine(std::string_view text);

    int write(const char* text);
    int write(std::string_view text) { return append(text); }
    int write(long value);
    int write(unsigned long value);
    int write(int value);
    int write(unsigned int value);
    int write(double value, const char* format);
    int writeLine(const char* text);
    int writeLine(std::string_view text) { return appendLine(text); }
    int writeLine(const std::string& text) { return appendLine(text); }
    int writeLine(long value);
    int writeLine(unsigned long value);
    int writeLine(int value);
    int writeLine(unsigned int value);
    int writeLine(double value, const char* format);

    // The index of a token character in the text: the first from the front
    // for '+', the last from the back for '-'; -1 otherwise.
    long searchForToken(const char* text, const char* tokens, char direction) const;

    std::FILE* pStream() const { return stream_.get(); }
    int fileMode() const { return fileMode_; }
    int fileMode(int mode) { return fileMode_ = mode; }
    int storedOnDisk() const { return storedOnDisk_; }
    int storedOnDisk(int stored) { return storedOnDisk_ = stored; }
    int isDirty() const { return dirty_; }
    // The last "//" line read.
    const std::string& doubleSlashText() const { return key_; }

protected:
    std::string& doubleSlashText(std::string_view key) { return key_.assign(key); }

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    void dropStream();
    // Hands the gathered text to the stream; false, the stream dropped, when
    // the stream refuses it.
    bool flushPending();
    // Reads more of the stream once the text read is used up; false at its
    // end or on a read error.
    bool fillInput();

    std::unique_ptr<std::FILE, Closer> stream_;
    // Text written but not yet handed to the stream: a model file is
    // hundreds of thousands of short lines, each far cheaper to copy here
    // than to pass to the stream a character at a time.
    std::string pending_;
    // Text read from the stream and not yet taken as lines: the stream is
    // read in large pieces, each line found in them with one search.
    static constexpr std::size_t inputCapacity = 1 << 16;
    std::unique_ptr<char[]> in_;
    std::size_t inAt_ = 0;
    std::size_t inEnd_ = 0;
    int fileMode_ = 2;
    int dirty_ = 0;
    std::string key_;
    int storedOnDisk_ = 0;
    int open_ = 0;
    bool readFailed_ = false;
    std::string fileName_;
    std::string pathName_;
};
