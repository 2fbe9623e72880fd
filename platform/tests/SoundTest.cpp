/*
 * Writes sounds to scratch files and reads them back, then tries files and parameters that make no
 * sound. Linear and floating formats must return the very samples they were given, while mu-law
 * may lose precision once and must then stay stable. Unreadable files give an empty result and a
 * log line; impossible parameters throw.
 */
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Sound.h>
#include <testsupport/NamedPipe.h>
#include <testsupport/ScratchDirectory.h>

namespace {

using pf::Sound;
using pf::SoundFormat;

// A ramp over both channels in steps that the format holds exactly.
std::vector<double> ramp(int frames, double step)
{
    std::vector<double> samples;
    for (int frame = 0; frame < frames; ++frame) {
        // Values run from -0.5 up to just below 0.5 and start over. With a step of 3/128, frame 10
        // gives 30/128 - 0.5, or -34/128, and the second channel gets 34/128.
        samples.push_back(std::fmod(frame * step, 1.0) - 0.5);
        samples.push_back(-samples.back());
    }
    return samples;
}

TEST(Sound, AWrittenSoundReadsBackWithItsSamples)
{
    ScratchDirectory scratch;
    struct Case {
        const char* file;
        SoundFormat format;
        double step;
    };
    const Case cases[] = {
        {"voice.snd", SoundFormat::Linear16, 1.0 / 32768 * 37},
        {"voice.au", SoundFormat::Linear32, 1.0 / 2147483648.0 * 1234567},
        {"voice.wav", SoundFormat::Linear8, 1.0 / 128 * 3},
        {"voice.aiff", SoundFormat::Linear24, 1.0 / 8388608 * 4321},
        {"voice.flac", SoundFormat::Linear16, 1.0 / 32768 * 99},
        {"voice-float.snd", SoundFormat::Float, 0.125 / 8},
        {"voice-double.wav", SoundFormat::Double, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::Ref<Sound> sound = Sound::make(ramp(500, c.step), 2, 22050, c.format);
        ASSERT_TRUE(sound->writeSoundfile(scratch / c.file));
        pf::Ref<Sound> read = Sound::fromSoundfile(scratch / c.file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->channelCount(), 2);
        EXPECT_EQ(read->samplingRate(), 22050);
        EXPECT_EQ(read->frameCount(), 500);
        EXPECT_EQ(read->format(), c.format);
        // Exact equality holds because the steps are whole multiples of what the integer formats
        // resolve, and the floating steps fit their types.
        EXPECT_EQ(read->samples(), sound->samples());
    }
}

TEST(Sound, MuLawKeepsWhatItHeldOnceRead)
{
    ScratchDirectory scratch;
    // The ramp's 600 values are taken as one channel here, so they make 600 frames.
    pf::Ref<Sound> sound = Sound::make(ramp(300, 0.01), 1, 8012.5, SoundFormat::Mulaw);
    ASSERT_TRUE(sound->writeSoundfile(scratch / "first.snd"));
    pf::Ref<Sound> first = Sound::fromSoundfile(scratch / "first.snd");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->samplingRate(), 8013) << "files hold whole rates";
    for (std::size_t i = 0; i < sound->samples().size(); ++i)
        EXPECT_NEAR(first->samples()[i], sound->samples()[i], 1.0 / 32);
    ASSERT_TRUE(first->writeSoundfile(scratch / "second.snd"));
    // Samples that were decoded from mu-law encode to the same values again, so a second trip
    // loses nothing more.
    EXPECT_EQ(Sound::fromSoundfile(scratch / "second.snd")->samples(), first->samples());
}

TEST(Sound, WhatIsNoSoundIsRefused)
{
    ScratchDirectory scratch;
    pf::LogCapture log;
    EXPECT_FALSE(Sound::fromSoundfile(scratch / "missing.snd"));
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read.
    std::ofstream(scratch / "text.snd") << "not a sound at all";
    EXPECT_FALSE(Sound::fromSoundfile(scratch / "text.snd"));
    // Neither a folder nor a named pipe under a sound's name is read, and the pipe is never waited on.
    ASSERT_TRUE(pf::FileManager::createDirectory(scratch / "folder.snd"));
    EXPECT_FALSE(Sound::fromSoundfile(scratch / "folder.snd"));
    NamedPipe pipe(scratch / "pipe.snd");
    ASSERT_TRUE(pipe.made());
    EXPECT_FALSE(Sound::fromSoundfile(scratch / "pipe.snd"));
    EXPECT_FALSE(pipe.waitedOn());
    // One line for each of the four refused files; the checks after this one are not counted.
    EXPECT_EQ(log.lines().size(), 4u);
    // Three samples do not fill whole frames of two channels.
    EXPECT_THROW(Sound::make({0.1, 0.2, 0.3}, 2, 8000), pf::Exception);
    EXPECT_THROW(Sound::make({}, 0, 8000), pf::Exception);
    EXPECT_THROW(Sound::make({0.1}, 1, 0), pf::Exception);
    EXPECT_FALSE(Sound::make({0.1}, 1, 8000)->writeSoundfile(scratch / "no-such-directory/a.snd"));

    // 16000 samples in two channels are 8000 frames, one second at this rate.
    pf::Ref<Sound> silence = Sound::make(std::vector<double>(16000), 2, 8000);
    EXPECT_EQ(silence->duration(), 1);
    silence->play();
    EXPECT_EQ(silence->playCount(), 1);
}

} // namespace
