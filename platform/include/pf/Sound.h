#pragma once

#include <pf/Object.h>
#include <string>
#include <vector>

namespace pf {

// How a sound's samples are stored in its file.
enum class SoundFormat { Linear8, Linear16, Linear24, Linear32, Float, Double, Mulaw, Alaw };

// A sound: frames of samples on one or more channels at a sampling rate, read from and written to
// sound files. Samples are kept as doubles from -1 to 1, interleaved by channel.
class Sound final : public Object {
public:
    // A sound of the samples (interleaved; their count a multiple of the channels), stored as 16-bit
    // samples unless told otherwise.
    static Ref<Sound> make(std::vector<double> samples, int channelCount, double samplingRate,
        SoundFormat = SoundFormat::Linear16);
    // Null, after a log line, when the file cannot be read as a sound.
    static Ref<Sound> fromSoundfile(const std::string& path);

    PF_CLASS();

    // Writes the sound in the file's kind by its extension: "wav" for WAVE, "aiff" and "aif" for AIFF,
    // "flac", and the platform's own "snd" (also "au") for every other name. Answers whether it was
    // written; a failure is logged.
    bool writeSoundfile(const std::string& path) const;

    int channelCount() const { return m_channelCount; }
    double samplingRate() const { return m_samplingRate; }
    SoundFormat format() const { return m_format; }
    // Frames: one sample on every channel.
    long frameCount() const;
    double duration() const;
    const std::vector<double>& samples() const { return m_samples; }

    // There is no sound device: playing does nothing but count.
    void play();
    int playCount() const { return m_playCount; }

    Sound(std::vector<double> samples, int channelCount, double samplingRate, SoundFormat);

private:
    std::vector<double> m_samples;
    int m_channelCount;
    double m_samplingRate;
    SoundFormat m_format;
    int m_playCount{0};
};

} // namespace pf
