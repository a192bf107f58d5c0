#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/player_source.h"

struct PaStreamCallbackTimeInfo;

// What AudioOutput::Poll found.
enum class AudioOutputState
{
    Idle,    // no stream: never started, stopped, or its end already reported
    Playing, // the stream runs
    Ended,   // the last sample has been played out; the stream is closed now
    Failed,  // the device stopped before the end; the error is in the log, the stream is closed now
};

// Plays waves on a sound device through PortAudio, the only part of the program
// that talks to the audio library: a stream of interleaved signed 32-bit frames
// whose callback asks a PlayerSource for them. Only the GUI links it; it includes
// nothing of the toolkit.
//
// Threads. Every method runs on the controlling (GUI) thread. The stream's
// callback runs on the library's thread and only renders from the source and
// returns: no allocation, no lock, no message. The end of the stream is seen by
// polling (Poll, from a timer), never by a call into the GUI from that thread.
//
// The waves' samples are read in place while playing, each array held by the
// source (see PlayerSource) so that no change to the waves can free it. After
// Stop returns the callback runs no more.
//
// The library is started on first use (the device list or Play) and ended when the
// object goes; one object for the program's run starts it once per process. The
// first use takes a moment: the library opens every device it finds to learn what
// it takes (and writes its chatter to standard error).
//
// Reporting: failures return false (or Failed) and say why in the log through the
// message functions, on the calling thread; messages name the device by the
// library's name for it, in double quotes at the end ("default" for ALSA's default
// output). Nothing here shows a dialog, ends the process or waits without bound on
// the device.
//
// Use from the program: Play on the key (with the cursor's sample index), a timer
// at the display's refresh rate calling Poll and, while Playing, Position_Get for
// the position line and the play time; Stop on the key again, on Escape and before
// every command that changes waves.
class AudioOutput
{
public:
    AudioOutput() = default;
    // Stops playback, then ends the library if this object started it.
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // The names of the output devices as the library gives them (for ALSA, "default"
    // and the cards' devices), in its order: the choices an options list offers.
    // A name chosen here is what Play takes. Empty, with an error in the log, when
    // the library cannot start.
    std::vector<std::string> Devices_List();
    // Stops playback and restarts the library, so that devices plugged in or out
    // since it started are seen. False (error in the log) when it cannot start.
    bool Devices_Rescan();

    // Stops what plays, then plays `waves` from `start_sample` (see PlayerSource for
    // channels, rates and the end) on the device named `device_name`, or on the
    // system's default output when the name is empty. Opens
    // PlayerSource::ChannelsNum_ForWaves channels, fewer when the device has fewer
    // (2, then 1 when it refuses the count), at the first wave's rate or, when the
    // device does not take it, the nearest one it does (a notice in the log: the
    // sound then plays faster or slower). Latency: the device's default low output
    // latency. True when the stream runs. False with a message in the log when:
    //   there are no waves:            "AudioOutput::Play () :  no waves to play"
    //   the first wave has no rate:    "AudioOutput::Play () :  the first wave has no sample rate"
    //   the start is at or past the end of the longest wave:
    //                                  "AudioOutput::Play () :  nothing to play from sample %" PRIu64 " on"
    //   there is no default output:    "AudioOutput::Play () :  no output device"
    //   no device has that name:       "AudioOutput::Play () :  no output device of that name :  \"%s\""
    //   the device cannot be opened or started (busy, gone, no rate or channel count
    //   it takes; the library's reason in the parentheses):
    //                                  "AudioOutput::Play () :  can't open the output device (%s) :  \"%s\""
    //                                  "AudioOutput::Play () :  can't start the output device (%s) :  \"%s\""
    //   the library cannot start:      "AudioOutput::Library_Start () :  can't start the audio library (%s)"
    // The rate notice: "AudioOutput::Play () :  the device does not take %u Hz, playing at %u Hz :  \"%s\"".
    bool Play(const std::vector<PlayerWave> &waves, uint64_t start_sample, const std::string &device_name = {});

    // Ends playback at once; what the device still holds is dropped. Does nothing
    // when nothing plays. Position_Get keeps the position reached.
    void Stop();

    // For a timer on the GUI thread: Playing while the stream runs. When it has
    // ended, closes it and returns Ended (played to the end) or Failed (the device
    // stopped early: "AudioOutput::Poll () :  the output device stopped before the
    // end :  \"%s\"" in the log), once; Idle afterwards and when nothing was started.
    AudioOutputState Poll();

    // True from a successful Play until Stop or the Poll that reports the end.
    bool IsPlaying() const { return m_stream != nullptr; }

    // The sample index being heard, for the position line and the play time:
    // what the source has rendered less the stream's output latency, never before
    // the start sample. After Stop or the end: where it stopped (the end after a
    // complete play). Counted in the waves' samples (the first wave's rate turns it
    // into time, whatever rate the device runs at).
    uint64_t Position_Get() const;

    // Of the stream last started: its rate (Hz), its interleaved channels, its output
    // latency (seconds) and the name of its device. 0, 0, 0 and "" before any.
    uint32_t SampleRate_Get() const { return m_sample_rate; }
    uint32_t ChannelsNum_Get() const { return m_channels_num; }
    double Latency_Get() const { return m_latency; }
    const std::string &DeviceName_Get() const { return m_device_name; }

    const PlayerSource &Source() const { return m_source; }

private:
    bool Library_Start();
    void Library_End();
    // Closes the stream (aborting it first when it still runs) and keeps the position.
    void Stream_Close();

    static int Stream_Callback(const void *input, void *output, unsigned long frames_num,
                               const PaStreamCallbackTimeInfo *time_info, unsigned long status_flags, void *user_data);
    static void Stream_Finished(void *user_data);

    PlayerSource m_source;
    void *m_stream = nullptr; // the library's PaStream
    bool m_is_library_started = false;
    std::atomic<bool> m_is_stream_finished{false};
    uint64_t m_position_stopped = 0;
    uint32_t m_sample_rate = 0;
    uint32_t m_channels_num = 0;
    double m_latency = 0;
    std::string m_device_name;
};
