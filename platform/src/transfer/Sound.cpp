/*
 * Holds sound as interleaved doubles with a channel count, a sampling rate and the sample format
 * it came in, and reads and writes it through libsndfile. That format decides whether samples pass
 * through the library as doubles or as ints scaled to the range of a double. Making a sound from
 * bad arguments raises, while trouble with a file is logged and answered with null or false.
 */
#include "../FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <pf/Sound.h>
#include <sndfile.h>

namespace pf {

namespace {

// Integer samples pass through libsndfile's int interface, where every width fills 32 bits, so that
// reading and writing them again is exact; the doubles are those ints over 2^31.
constexpr double IntScale = 2147483648.0;

bool isFloating(SoundFormat format)
{
    return format == SoundFormat::Float || format == SoundFormat::Double;
}

// Signed and unsigned bytes share one format, since the library hides the difference. Subtypes
// without a case of their own are treated as 16-bit, which is then also what they are written as.
SoundFormat formatOf(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return SoundFormat::Linear8;
    case SF_FORMAT_PCM_24:
        return SoundFormat::Linear24;
    case SF_FORMAT_PCM_32:
        return SoundFormat::Linear32;
    case SF_FORMAT_FLOAT:
        return SoundFormat::Float;
    case SF_FORMAT_DOUBLE:
        return SoundFormat::Double;
    case SF_FORMAT_ULAW:
        return SoundFormat::Mulaw;
    case SF_FORMAT_ALAW:
        return SoundFormat::Alaw;
    default:
        return SoundFormat::Linear16;
    }
}

int subtypeOf(SoundFormat format, int major)
{
    switch (format) {
    case SoundFormat::Linear8:
        // WAV stores 8-bit samples unsigned; the other containers used here take them signed.
        return major == SF_FORMAT_WAV ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8;
    case SoundFormat::Linear16:
        return SF_FORMAT_PCM_16;
    case SoundFormat::Linear24:
        return SF_FORMAT_PCM_24;
    case SoundFormat::Linear32:
        return SF_FORMAT_PCM_32;
    case SoundFormat::Float:
        return SF_FORMAT_FLOAT;
    case SoundFormat::Double:
        return SF_FORMAT_DOUBLE;
    case SoundFormat::Mulaw:
        return SF_FORMAT_ULAW;
    case SoundFormat::Alaw:
        return SF_FORMAT_ALAW;
    }
    return SF_FORMAT_PCM_16;
}

// The extension alone picks the container, whatever its case. An unknown or missing one gives AU.
int majorFor(const std::string& path)
{
    std::string type = pathExtension(path);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == "wav")
        return SF_FORMAT_WAV;
    if (type == "aiff" || type == "aif")
        return SF_FORMAT_AIFF;
    if (type == "flac")
        return SF_FORMAT_FLAC;
    return SF_FORMAT_AU;
}

// Closes the file when it goes.
struct File {
    // Null when opening failed, and then there is nothing to close. The struct must not be copied,
    // or the handle would be closed twice.
    SNDFILE* handle;
    ~File()
    {
        if (handle)
            sf_close(handle);
    }
};

} // namespace

Sound::Sound(std::vector<double> samples, int channelCount, double samplingRate, SoundFormat format)
    : m_samples(std::move(samples))
    , m_channelCount(channelCount)
    , m_samplingRate(samplingRate)
    , m_format(format)
{
}

Ref<Sound> Sound::make(std::vector<double> samples, int channelCount, double samplingRate, SoundFormat format)
{
    // The channel count is tested first, which keeps the remainder from dividing by zero. Six
    // samples in two channels make three frames, five raise, and no samples at all are accepted as
    // a sound of no frames.
    if (channelCount < 1 || samples.size() % static_cast<std::size_t>(channelCount) != 0)
        raise(InvalidArgumentException, "%zu samples do not fill frames of %d channels", samples.size(),
            channelCount);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(samplingRate > 0) || !std::isfinite(samplingRate))
        raise(InvalidArgumentException, "A sound cannot play at %g samples a second", samplingRate);
    return pf::make<Sound>(std::move(samples), channelCount, samplingRate, format);
}

Ref<Sound> Sound::fromSoundfile(const std::string& path)
{
    SF_INFO info{};
    // Only a regular file is read: a named pipe under a sound's name would hold the caller for ever.
    detail::Descriptor descriptor(detail::openRegularFile(path));
    if (!descriptor) {
        log("Cannot read the sound file %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // SF_FALSE leaves the file descriptor to `descriptor`. As `file` is declared later, the
    // library's handle is closed first.
    File file{sf_open_fd(descriptor.get(), SFM_READ, &info, SF_FALSE)};
    if (!file.handle) {
        log("Cannot read the sound file %s: %s", path.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    // Checked before the conversions to size_t below, where a negative number would turn into a
    // huge count.
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        log("The sound file %s holds no sound", path.c_str());
        return nullptr;
    }
    SoundFormat format = formatOf(info.format & SF_FORMAT_SUBMASK);
    auto count = static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels);
    std::vector<double> samples(count);
    sf_count_t read = 0;
    if (isFloating(format)) {
        read = sf_readf_double(file.handle, samples.data(), info.frames);
    } else {
        std::vector<int> ints(count);
        read = sf_readf_int(file.handle, ints.data(), info.frames);
        // An 8-bit sample of 64 arrives as 64 times 2^24, or 1073741824, and becomes 0.5.
        std::transform(ints.begin(), ints.end(), samples.begin(), [](int value) { return value / IntScale; });
    }
    if (read != info.frames) {
        log("The sound file %s ends before its last frame", path.c_str());
        return nullptr;
    }
    // Goes past the checks in make(): channels and rate were tested above, and the count is a
    // whole number of frames by construction.
    return pf::make<Sound>(std::move(samples), info.channels, static_cast<double>(info.samplerate), format);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Sound, Object);

long Sound::frameCount() const
{
    // Divides without remainder, because both ways of making a sound ensure full frames.
    return static_cast<long>(m_samples.size() / static_cast<std::size_t>(m_channelCount));
}

double Sound::duration() const
{
    return static_cast<double>(frameCount()) / m_samplingRate;
}

bool Sound::writeSoundfile(const std::string& path) const
{
    int major = majorFor(path);
    SF_INFO info{};
    info.channels = m_channelCount;
    // The library's header takes whole rates, so 44100.4 is written as 44100 and reads back as
    // that.
    info.samplerate = static_cast<int>(std::lround(m_samplingRate));
    info.format = major | subtypeOf(m_format, major);
    // Tested before opening, since opening for writing would already have emptied an existing
    // file. Floating samples for FLAC, for example, are refused here.
    if (!sf_format_check(&info)) {
        log("Cannot write a sound of this kind to %s", path.c_str());
        return false;
    }
    File file{sf_open(path.c_str(), SFM_WRITE, &info)};
    if (!file.handle) {
        log("Cannot write the sound file %s: %s", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_count_t frames = frameCount();
    sf_count_t written = 0;
    if (isFloating(m_format)) {
        written = sf_writef_double(file.handle, m_samples.data(), frames);
    } else {
        std::vector<int> ints(m_samples.size());
        std::transform(m_samples.begin(), m_samples.end(), ints.begin(), [](double value) {
            double scaled = std::round(value * IntScale);
            // Full scale, 1.0, becomes 2147483648, one more than an int can hold, and is brought
            // down to 2147483647; -1.0 fits exactly. Clamping has to come before the cast, which
            // is undefined for values out of range.
            scaled = std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                static_cast<double>(std::numeric_limits<int>::max()));
            return static_cast<int>(scaled);
        });
        written = sf_writef_int(file.handle, ints.data(), frames);
    }
    if (written != frames) {
        log("Cannot write every frame to %s: %s", path.c_str(), sf_strerror(file.handle));
        return false;
    }
    return true;
}

void Sound::play()
{
    ++m_playCount;
}

} // namespace pf
