/*
 * Opens a PortAudio output stream, feeds it from m_source and tracks how far the sound has come.
 * Play sets up the source, then opens and starts the stream; from there the library's thread calls
 * Stream_Callback for frames while the controlling thread calls Poll and Position_Get. The two
 * threads meet in the source's atomic position and in m_is_stream_finished. Stop, Poll and the
 * destructor all go through Stream_Close, which records the position before the stream is given
 * up.
 */
#include "audio/audio_output.h"

#include <portaudio.h>

#include <algorithm>
#include <cinttypes>

#include "audio/output_rate.h"
#include "base/message.h"

namespace {

PaStream *Stream(void *stream)
{
    return static_cast<PaStream *>(stream);
}

// The library's reason, with the host's own words when it has them.
std::string Error_Text(PaError error)
{
    std::string text = Pa_GetErrorText(error);
    if (error == paUnanticipatedHostError)
    {
        // The host error record is meaningful only for this one code; for others it could hold the
        // words of an earlier failure.
        const PaHostErrorInfo *host = Pa_GetLastHostErrorInfo();
        if (host != nullptr && host->errorText != nullptr && host->errorText[0] != '\0')
            text += std::string(": ") + host->errorText;
    }
    return text;
}

// Gives null for paNoDevice, for an index the library does not know and for a device that can only
// record, so callers need a single test.
const PaDeviceInfo *Device_Output(PaDeviceIndex device)
{
    const PaDeviceInfo *info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    return info != nullptr && info->maxOutputChannels > 0 ? info : nullptr;
}

// The first output device called `name`; the default output for an empty name.
PaDeviceIndex Device_Find(const std::string &name)
{
    if (name.empty())
        return Device_Output(Pa_GetDefaultOutputDevice()) != nullptr ? Pa_GetDefaultOutputDevice() : paNoDevice;
    // The count is negative when the library reports an error; the loop then does not run and the
    // result is paNoDevice.
    const PaDeviceIndex devices_num = Pa_GetDeviceCount();
    for (PaDeviceIndex device = 0; device < devices_num; ++device)
    {
        const PaDeviceInfo *info = Device_Output(device);
        if (info != nullptr && info->name != nullptr && name == info->name)
            return device;
    }
    return paNoDevice;
}

} // namespace

AudioOutput::~AudioOutput()
{
    // The stream has to be closed while the library is still running, so this order matters.
    Stop();
    Library_End();
}

bool AudioOutput::Library_Start()
{
    if (m_is_library_started)
        return true;
    const PaError error = Pa_Initialize();
    if (error != paNoError)
    {
        Message_Error("AudioOutput::Library_Start () :  can't start the audio library (%s)", Error_Text(error).c_str());
        return false;
    }
    m_is_library_started = true;
    return true;
}

void AudioOutput::Library_End()
{
    if (!m_is_library_started)
        return;
    Pa_Terminate();
    m_is_library_started = false;
}

std::vector<std::string> AudioOutput::Devices_List()
{
    std::vector<std::string> names;
    if (!Library_Start())
        return names;
    const PaDeviceIndex devices_num = Pa_GetDeviceCount();
    for (PaDeviceIndex device = 0; device < devices_num; ++device)
    {
        const PaDeviceInfo *info = Device_Output(device);
        if (info != nullptr && info->name != nullptr)
            names.emplace_back(info->name);
    }
    return names;
}

bool AudioOutput::Devices_Rescan()
{
    // PortAudio gathers its device list when it is initialized, so new devices show up only after
    // a full end and start. Device indices from before are void afterwards.
    Stop();
    Library_End();
    return Library_Start();
}

bool AudioOutput::Play(const std::vector<PlayerWave> &waves, uint64_t start_sample, const std::string &device_name)
{
    Stop();
    if (waves.empty())
    {
        Message_Warning("AudioOutput::Play () :  no waves to play");
        return false;
    }
    const uint32_t wanted_rate = waves[0].sample_rate;
    if (wanted_rate == 0)
    {
        Message_Warning("AudioOutput::Play () :  the first wave has no sample rate");
        return false;
    }
    if (start_sample >= PlayerSource::Waves_End(waves))
    {
        Message_Warning("AudioOutput::Play () :  nothing to play from sample %" PRIu64 " on", start_sample);
        return false;
    }
    if (!Library_Start())
        return false;

    const PaDeviceIndex device = Device_Find(device_name);
    if (device == paNoDevice)
    {
        if (device_name.empty())
            Message_Error("AudioOutput::Play () :  no output device");
        else
            Message_Error("AudioOutput::Play () :  no output device of that name :  \"%s\"", device_name.c_str());
        return false;
    }
    const PaDeviceInfo *info = Pa_GetDeviceInfo(device);
    // The name is copied because the device record belongs to the library and goes with
    // Pa_Terminate, while m_device_name lives on.
    const std::string name = info->name != nullptr ? info->name : "";

    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.sampleFormat = paInt32;
    parameters.suggestedLatency = info->defaultLowOutputLatency;
    parameters.hostApiSpecificStreamInfo = nullptr;

    // The channels the waves want, else stereo, else mono; for each, the rate
    // nearest the waves' one. When nothing fits, the open below says why.
    const uint32_t channels_max = static_cast<uint32_t>(info->maxOutputChannels);
    // Six waves on a stereo device want 2 channels here, and the source mixes the extra waves into
    // the last one.
    const uint32_t channels_wanted = std::min(PlayerSource::ChannelsNum_ForWaves(waves.size()), channels_max);
    uint32_t channels = channels_wanted;
    uint32_t rate = 0;
    uint32_t tried_channels = 0;
    for (uint32_t candidate : {channels_wanted, std::min(2u, channels_max), 1u})
    {
        // The candidates never increase, so equal ones are neighbours and comparing with the
        // previous one is enough. Four waves on an eight-channel device try 4, 2, 1; one wave
        // tries 2, skips the second 2, then tries 1.
        if (candidate == tried_channels)
            continue;
        tried_channels = candidate;
        parameters.channelCount = static_cast<int>(candidate);
        rate = OutputRate_Nearest(wanted_rate, static_cast<uint32_t>(info->defaultSampleRate), [&](uint32_t tried) {
            return Pa_IsFormatSupported(nullptr, &parameters, tried) == paFormatIsSupported;
        });
        if (rate != 0)
        {
            channels = candidate;
            break;
        }
    }
    if (rate == 0)
        rate = wanted_rate;
    else if (rate != wanted_rate)
        Message_Notify("AudioOutput::Play () :  the device does not take %u Hz, playing at %u Hz :  \"%s\"", wanted_rate,
                       rate, name.c_str());
    // When every candidate was refused, the structure still holds the last one tried, so the
    // chosen count is put back.
    parameters.channelCount = static_cast<int>(channels);

    // The source and the flag must be ready before the stream starts, since the callback may run
    // at once. A flag left true by the previous stream would make Poll end this one immediately.
    m_source.Setup(waves, start_sample, channels);
    m_is_stream_finished.store(false, std::memory_order_release);
    PaStream *stream = nullptr;
    PaError error = Pa_OpenStream(&stream, nullptr, &parameters, rate, paFramesPerBufferUnspecified, paNoFlag,
                                  Stream_Callback, this);
    if (error != paNoError)
    {
        Message_Error("AudioOutput::Play () :  can't open the output device (%s) :  \"%s\"", Error_Text(error).c_str(),
                      name.c_str());
        return false;
    }
    // PortAudio accepts this callback only while the stream is stopped, hence its place between
    // opening and starting.
    Pa_SetStreamFinishedCallback(stream, Stream_Finished);
    error = Pa_StartStream(stream);
    if (error != paNoError)
    {
        // The text is taken before the close, which is another library call and could replace the
        // host error it draws on.
        const std::string text = Error_Text(error);
        Pa_CloseStream(stream);
        Message_Error("AudioOutput::Play () :  can't start the output device (%s) :  \"%s\"", text.c_str(), name.c_str());
        return false;
    }
    // The fields are set only after a successful start, so a failed Play leaves m_stream null and
    // Poll answers Idle.
    m_stream = stream;
    m_sample_rate = rate;
    m_channels_num = channels;
    const PaStreamInfo *stream_info = Pa_GetStreamInfo(stream);
    m_latency = stream_info != nullptr ? stream_info->outputLatency : 0;
    m_device_name = name;
    m_position_stopped = start_sample;
    return true;
}

void AudioOutput::Stop()
{
    Stream_Close();
}

void AudioOutput::Stream_Close()
{
    if (m_stream == nullptr)
        return;
    // This must come before m_stream is cleared, because Position_Get returns the old
    // m_position_stopped once the stream is null.
    m_position_stopped = Position_Get();
    // Closing a running stream drops what the device still holds, as an abort does;
    // once it returns the callback runs no more.
    Pa_CloseStream(Stream(m_stream));
    m_stream = nullptr;
    // The samples' holds go here, on this thread, never on the library's.
    m_source.Waves_Release();
}

AudioOutputState AudioOutput::Poll()
{
    if (m_stream == nullptr)
        return AudioOutputState::Idle;
    // The finished notice comes from the library's thread; a stream whose thread is
    // gone without it has ended too.
    if (!m_is_stream_finished.load(std::memory_order_acquire) && Pa_IsStreamActive(Stream(m_stream)) == 1)
        return AudioOutputState::Playing;
    // A stream that ended with samples left to render failed; one whose source reached its end is
    // complete.
    const bool is_complete = m_source.IsAtEnd();
    Stream_Close();
    if (is_complete)
    {
        // Stream_Close has just stored a position reduced by the latency, so a complete play
        // replaces it with the true end. With an end of 48000 and 960 frames of latency, it would
        // otherwise stay at 47040.
        m_position_stopped = m_source.End_Get();
        return AudioOutputState::Ended;
    }
    Message_Error("AudioOutput::Poll () :  the output device stopped before the end :  \"%s\"", m_device_name.c_str());
    return AudioOutputState::Failed;
}

uint64_t AudioOutput::Position_Get() const
{
    if (m_stream == nullptr)
        return m_position_stopped;
    const uint64_t rendered = m_source.Position_Get();
    const uint64_t start = m_source.Start_Get();
    // The latency in seconds becomes frames at the device's rate, rounded to the nearest. One
    // frame advances the position by one sample, whatever the rate.
    const uint64_t latency_frames = static_cast<uint64_t>(m_latency * m_sample_rate + 0.5);
    // The position starts at the start sample and only grows, so the unsigned difference cannot
    // wrap. With start 1000 and 960 latency frames, 1512 rendered gives 1000 and 5000 rendered
    // gives 4040.
    return rendered - start > latency_frames ? rendered - latency_frames : start;
}

// The library's thread: render and return, nothing else.
int AudioOutput::Stream_Callback(const void *, void *output, unsigned long frames_num, const PaStreamCallbackTimeInfo *,
                                 unsigned long, void *user_data)
{
    PlayerSource &source = static_cast<AudioOutput *>(user_data)->m_source;
    source.Render(static_cast<int32_t *>(output), frames_num);
    // paComplete lets the buffers already handed over play out before the stream finishes, so the
    // last samples are still heard.
    return source.IsAtEnd() ? paComplete : paContinue;
}

void AudioOutput::Stream_Finished(void *user_data)
{
    // The release store pairs with the acquire load in Poll.
    static_cast<AudioOutput *>(user_data)->m_is_stream_finished.store(true, std::memory_order_release);
}
