#pragma once

#include <atomic>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <vector>

class Wave;

// One wave as the player reads it: a view of its samples, never a copy.
// Samples are the wave's own (signed 32-bit, left-aligned, full scale = the whole
// 32-bit range).
struct PlayerWave
{
    const int32_t *samples = nullptr;
    uint64_t samples_num = 0;
    uint32_t sample_rate = 0;
    // Keeps the samples alive while the view lives; empty when the caller owns them.
    std::shared_ptr<const int32_t> hold;

    // The view of `wave`'s current samples, holding them: they stay as they are
    // until the view goes, whatever the wave does meanwhile (a processing, an
    // undo, a release give the wave other samples; these stay for the player).
    static PlayerWave Of(const Wave &wave);
};

// The sound of the waves being played, rendered on demand into interleaved frames
// of signed 32-bit samples (the waves' own format, so a stream of 32-bit integers
// takes them bit for bit), and the position reached. Knows nothing of devices,
// windows or threads beyond the contract below; it never copies samples ahead and
// never allocates, locks or writes a message while rendering.
//
// Channels. A single wave plays on every output channel (both of a stereo device).
// With two or more waves, wave i plays on channel i; waves from the last channel's
// index on are summed into the last channel, saturating at the 32-bit limits instead
// of wrapping; channels past the last wave stay silent.
//
// Rates. Every wave plays at the first wave's rate. Setup says so once in the log
// when the rates differ; nothing is resampled.
//
// End. Playback ends at the end of the longest wave; a shorter wave is silence
// after its own end.
//
// Threads. Setup and the getters of the set-up run on the controlling (GUI)
// thread while no Render call can run (before the stream starts, after it has
// stopped). Render runs on one thread at a time (the device's callback).
// Position_Get and IsAtEnd may be called from any thread at any time.
//
// Lifetime of the samples. The source keeps a hold on the sample arrays it plays
// (PlayerWave::hold) and reads them from the callback thread; a wave never writes
// into an array that is held (SampleArray::IsShared), so nothing any command
// does to the waves can free or change what plays. The holds go on the
// controlling thread, in Setup or when the source goes, never in Render. The
// program still stops playback before a change, so that what plays is what the
// waves hold.
class PlayerSource
{
public:
    PlayerSource() = default;
    PlayerSource(const PlayerSource &) = delete;
    PlayerSource &operator=(const PlayerSource &) = delete;

    // The output channels `waves_num` waves want: 2 for one wave (the same sound on
    // both sides), the count itself for more, 0 for none. A device with fewer
    // channels takes them all the same: the extra waves are mixed into its last.
    static uint32_t ChannelsNum_ForWaves(size_t waves_num);
    // The samples count of the longest wave: the position where playback ends.
    static uint64_t Waves_End(const std::vector<PlayerWave> &waves);

    // Takes the waves in order (the first sets the rate), the index of the first
    // sample to play (counted in every wave alike) and the number of interleaved
    // channels each rendered frame has (at least 1; 0 is taken as 1). A view with
    // no samples array counts as an empty wave. With rates that differ the notice
    // "PlayerSource::Setup () :  waves of different sample rates play at %u Hz, the
    // first wave's rate" goes to the log, once per set-up.
    void Setup(std::vector<PlayerWave> waves, uint64_t start_sample, uint32_t channels_num);

    // Lets go of the waves and their holds once no Render can run (the stream has
    // stopped); the start, end and position stay as they were.
    void Waves_Release() { m_waves.clear(); }

    uint32_t ChannelsNum_Get() const { return m_channels_num; }
    // The first wave's rate, in Hz; 0 without waves.
    uint32_t SampleRate_Get() const { return m_sample_rate; }
    // True when some wave's rate differs from the first one's.
    bool IsRateMixed() const { return m_is_rate_mixed; }
    uint64_t Start_Get() const { return m_start; }
    uint64_t End_Get() const { return m_end; }

    // Writes `frames_num` frames of ChannelsNum_Get() samples each to `frames` and
    // returns how many of them carry the waves' sound, counted from the position;
    // the frames after those (past the end of the longest wave) are silence (0).
    // The position advances by the returned count, so it never passes the end.
    // Render after the end writes silence only and returns 0.
    uint64_t Render(int32_t *frames, uint64_t frames_num);

    // The index of the next sample Render will hand out: the start sample, then
    // further by each frame rendered with sound; End_Get() at most, unless playback
    // started past the end. What the device plays out lags behind it by its
    // buffered frames.
    uint64_t Position_Get() const { return m_position.load(std::memory_order_acquire); }
    // True once the position has reached the end (at once when it starts there or past it).
    bool IsAtEnd() const { return Position_Get() >= m_end; }

private:
    // The waves that sound on `channel`, as a range of m_waves.
    void Channel_Waves(uint32_t channel, size_t &first, size_t &count) const;

    std::vector<PlayerWave> m_waves;
    uint64_t m_start = 0;
    uint64_t m_end = 0;
    uint32_t m_channels_num = 1;
    uint32_t m_sample_rate = 0;
    bool m_is_rate_mixed = false;
    std::atomic<uint64_t> m_position{0};
};
