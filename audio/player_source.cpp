/*
 * Turns a set of wave views into interleaved frames. Setup fixes the waves, the end and the
 * channel count; each Render call then asks Channel_Waves which waves belong to a channel and
 * silences, copies or mixes them into that channel's slots. The helpers write one channel at a
 * time, stepping by the channel count. The atomic position is advanced at the end of Render and
 * tells other threads how far the sound has come.
 */
#include "audio/player_source.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/message.h"
#include "data/wave.h"

namespace {

// Frames summed at a time when several waves share a channel: the sums live on the
// stack, so mixing needs no memory from the heap.
constexpr uint64_t PLAYER_SOURCE__MIX_FRAMES = 256;

// The samples `wave` has from `position` on, at most `frames_num`.
uint64_t Wave_Available(const PlayerWave &wave, uint64_t position, uint64_t frames_num)
{
    // Without this test the unsigned subtraction below would wrap for a shorter wave that has
    // already ended.
    if (position >= wave.samples_num)
        return 0;
    return std::min(frames_num, wave.samples_num - position);
}

void Channel_Silence(int32_t *out, uint32_t stride, uint64_t frames_num)
{
    for (uint64_t i = 0; i < frames_num; ++i)
        out[i * stride] = 0;
}

void Channel_Copy(int32_t *out, uint32_t stride, const PlayerWave &wave, uint64_t position, uint64_t frames_num)
{
    const uint64_t available = Wave_Available(wave, position, frames_num);
    if (available > 0)
    {
        const int32_t *in = wave.samples + position;
        if (stride == 1)
            std::copy(in, in + available, out);
        else
            for (uint64_t i = 0; i < available; ++i)
                out[i * stride] = in[i];
    }
    // The frames past the wave's end are written too, since the output buffer may hold anything
    // beforehand.
    Channel_Silence(out + available * stride, stride, frames_num - available);
}

// Up to 1024 full-scale waves sum to 2^41 at most: 64 bits never wrap.
void Channel_Mix(int32_t *out, uint32_t stride, const PlayerWave *waves, size_t waves_num, uint64_t position,
                 uint64_t frames_num)
{
    int64_t sums[PLAYER_SOURCE__MIX_FRAMES];
    // 600 frames are mixed in blocks of 256, 256 and 88, so the array of sums never has to grow.
    for (uint64_t done = 0; done < frames_num; done += PLAYER_SOURCE__MIX_FRAMES)
    {
        const uint64_t block = std::min(PLAYER_SOURCE__MIX_FRAMES, frames_num - done);
        std::fill(sums, sums + block, int64_t(0));
        for (size_t w = 0; w < waves_num; ++w)
        {
            const uint64_t available = Wave_Available(waves[w], position + done, block);
            if (available == 0)
                continue;
            const int32_t *in = waves[w].samples + position + done;
            for (uint64_t i = 0; i < available; ++i)
                sums[i] += in[i];
        }
        int32_t *block_out = out + done * stride;
        for (uint64_t i = 0; i < block; ++i)
        {
            // The limit is applied to the finished sum, not after each wave, so loud waves of
            // opposite sign can still cancel out.
            const int64_t sum = std::clamp<int64_t>(sums[i], std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
            block_out[i * stride] = static_cast<int32_t>(sum);
        }
    }
}

} // namespace

PlayerWave PlayerWave::Of(const Wave &wave)
{
    PlayerWave view;
    view.samples = wave.m_data.get();
    view.hold = wave.m_data.Share();
    view.samples_num = wave.m_samples_num;
    view.sample_rate = wave.m_sample_rate;
    return view;
}

uint32_t PlayerSource::ChannelsNum_ForWaves(size_t waves_num)
{
    if (waves_num == 1)
        return 2;
    // No waves give 0 here, which Setup raises to 1.
    return static_cast<uint32_t>(std::min<size_t>(waves_num, std::numeric_limits<uint32_t>::max()));
}

uint64_t PlayerSource::Waves_End(const std::vector<PlayerWave> &waves)
{
    uint64_t end = 0;
    for (const PlayerWave &wave : waves)
        if (wave.samples != nullptr)
            end = std::max(end, wave.samples_num);
    return end;
}

void PlayerSource::Setup(std::vector<PlayerWave> waves, uint64_t start_sample, uint32_t channels_num)
{
    // With a count of zero, Wave_Available returns 0 and the null pointer is never read.
    for (PlayerWave &wave : waves)
        if (wave.samples == nullptr)
            wave.samples_num = 0;
    m_waves = std::move(waves);
    m_start = start_sample;
    m_end = Waves_End(m_waves);
    m_channels_num = std::max<uint32_t>(channels_num, 1);
    m_sample_rate = m_waves.empty() ? 0 : m_waves[0].sample_rate;
    m_is_rate_mixed = std::any_of(m_waves.begin(), m_waves.end(),
                                  [this](const PlayerWave &wave) { return wave.sample_rate != m_sample_rate; });
    m_position.store(start_sample, std::memory_order_release);
    if (m_is_rate_mixed)
        Message_Notify("PlayerSource::Setup () :  waves of different sample rates play at %u Hz, the first wave's rate",
                       m_sample_rate);
}

// Five waves on two channels: channel 0 gets wave 0, and channel 1 gets first = 1, count = 4. Two
// waves on three channels leave channel 2 with a count of 0.
void PlayerSource::Channel_Waves(uint32_t channel, size_t &first, size_t &count) const
{
    const size_t waves_num = m_waves.size();
    if (waves_num == 1)
    {
        first = 0;
        count = 1;
        return;
    }
    first = channel;
    if (first >= waves_num)
        count = 0;
    else if (channel + 1 == m_channels_num)
        count = waves_num - first;
    else
        count = 1;
}

uint64_t PlayerSource::Render(int32_t *frames, uint64_t frames_num)
{
    // Only this thread moves the position, so it reads its own last store.
    const uint64_t position = m_position.load(std::memory_order_relaxed);
    // At position 900 with an end of 1000, a request for 256 frames has 100 sounding. The
    // comparison also covers a start past the end, where the subtraction would wrap.
    const uint64_t sounding = position < m_end ? std::min(frames_num, m_end - position) : 0;
    for (uint32_t channel = 0; channel < m_channels_num; ++channel)
    {
        int32_t *out = frames + channel;
        size_t first = 0;
        size_t count = 0;
        Channel_Waves(channel, first, count);
        // The helpers get the full frames_num rather than `sounding`, because they fill the silent
        // tail themselves.
        if (count == 0 || sounding == 0)
            Channel_Silence(out, m_channels_num, frames_num);
        else if (count == 1)
            Channel_Copy(out, m_channels_num, m_waves[first], position, frames_num);
        else
            Channel_Mix(out, m_channels_num, m_waves.data() + first, count, position, frames_num);
    }
    // The position moves by the sounding frames alone, so the silent tail does not carry it past
    // m_end. The release store pairs with the acquire load in Position_Get.
    m_position.store(position + sounding, std::memory_order_release);
    return sounding;
}
