#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/sample_array.h"

class WaveKeeper;

// How the display samples a wave for one pixel column.
using WaveViewMode = int32_t;
constexpr WaveViewMode WAVE_VIEW_MODE__SIMPLE = 1; // one sample per column
constexpr WaveViewMode WAVE_VIEW_MODE__MIPMAP = 2; // the min/avg/max pyramid
constexpr WaveViewMode WAVE_VIEW_MODE__FULL = 3;   // every sample under the column

constexpr int WAVE_MIPMAP_LEVELS_NUM = 8;
constexpr unsigned WAVE_MIPMAP_LEVEL_SHIFT = 8; // 256 entries of a level make one of the next
constexpr uint64_t WAVE_MEMORY_MAX = uint64_t(1) << 31;

// A moment is a signed 64-bit fixed-point number of seconds with 32 fractional bits.
constexpr int64_t MOMENT_SECOND = int64_t(1) << 32;

// The full-buffer interpolator of the rate doubling: each new sample looks at this
// many bends ahead and at a decaying sum of every bend behind it.
constexpr int RESAMPLE_FULL__BUFFER_BENDS_NUM = 20;
constexpr double RESAMPLE_FULL__BEND_DECAY = -0.4; // weight ratio between neighbouring bends
constexpr double RESAMPLE_FULL__BEND_GAIN = 0.0875;

// Passed as an insertion offset: the end of the wave; as a removal count: all that remain.
constexpr uint64_t WAVE_SAMPLES__ALL = UINT64_MAX;

// What a wave's samples are apart from the wave: the array with its count, the
// rate and whether the wave ever received its file's samples. The history keeps
// the state a wave had before (or after) a step in one of these and swaps it with
// the wave's own. Without `has_samples` only the rate and the flag are held: the
// array did not change.
struct WaveSamples
{
    bool has_samples = false;
    SampleArray data;
    uint64_t samples_num = 0;
    uint32_t sample_rate = 0;
    bool is_unloaded = false;

    // Bytes of the array held; 0 without samples.
    uint64_t Bytes_Get() const { return has_samples ? samples_num * sizeof(int32_t) : 0; }
};

// One channel of sound in memory: its samples (signed 32-bit, left-aligned), its
// sample rate, the bookkeeping of the display and the lazily built pyramid of
// min/avg/max summaries the display reads. The wave knows nothing of files or
// windows. Counts are unsigned 64-bit, times are moments.
//
// A sample rate of 0 (a file may declare one) makes a wave without duration: the
// time helpers never divide by it.
class Wave
{
public:
    Wave() = default;
    Wave(const Wave &) = delete;
    Wave &operator=(const Wave &) = delete;
    ~Wave();

    // Sizes the samples to `samples_num` (contents undefined) and takes the first
    // reference. False, with an error message, past 2^31 bytes or when memory
    // runs out; nothing changes then.
    bool Data_Allocate(uint64_t samples_num);
    int32_t Reference_Add();
    // At 0 references the samples are freed; the wave object stays.
    void Reference_Release();

    // Gives the second array a processing operation fills; the samples stay as they are.
    bool SetSize_ForProcessing(uint64_t samples_num);
    // Makes the processed array the wave's samples and drops the pyramid. The
    // replaced array goes to m_keeper when it takes it, otherwise it is freed.
    void Data_CommitProcessing();
    // Exchanges the wave's rate and m_is_unloaded with `other`'s, and with
    // `other.has_samples` also its array and count (dropping the pyramid, which is
    // rebuilt when drawn). No sample is copied.
    void Samples_Swap(WaveSamples &other);

    // (samples × 2^32) / rate; 0 for a rate of 0.
    int64_t Duration_Get() const;
    // Writes the moment of `sample_ix` in any case; true when the sample exists.
    bool SampleIx_ToMoment(uint64_t sample_ix, int64_t &moment) const;
    // False (and sample_ix 0) for a moment before the first sample or a wave without a rate.
    bool Moment_ToSampleIx(uint64_t &sample_ix, int64_t moment) const;
    // True when a column of `duration` moments is longer than one sample (than two)
    // at the wave's rate: the display draws single samples below that.
    bool Segment_IsLongerThanSample(int64_t duration) const;
    bool Segment_IsLongerThanTwoSamples(int64_t duration) const;

    // The minimum, average and maximum of the samples under the column of
    // `duration` moments starting at `moment`, sampled as `mode` says. False when
    // the column lies outside the wave. The pyramid the mipmap mode reads is built
    // on the way, once: a cache of the samples, which stay as they are.
    bool Blend_Get(int64_t moment, int64_t duration, WaveViewMode mode, int32_t &min, int32_t &avg,
                   int32_t &max) const;
    bool GetBlend_Simple(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const;
    bool GetBlend_Mipmap(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const;
    bool GetBlend_Full(int64_t moment, int64_t duration, int32_t &min, int32_t &avg, int32_t &max) const;

    // False when the level's arrays could not be had; the level then stays unallocated.
    bool Mipmap_LevelAllocate(int lvl) const;
    bool Mipmap_LevelFill(int lvl) const;
    bool Mipmap_GetLevels(int lvl, uint64_t begin, uint64_t segment_size, int32_t &min, int32_t &avg,
                          int32_t &max) const;
    // Frees levels lvl down to 1 and resets level 0; 7 drops the whole pyramid.
    void Mipmap_LevelsFree(int lvl);
    static int Mipmap_LevelForSize(uint64_t value);

    int32_t m_references_count = 0;
    SampleArray m_data;
    uint64_t m_samples_num = 0;
    int32_t m_level_min = 0;
    int32_t m_level_max = 0;
    int32_t m_project_ix = 0;
    uint32_t m_sample_rate = 0;
    int64_t m_moment_begin = 0;
    SampleArray m_data_processing;
    uint64_t m_samples_num_processing = 0;
    bool m_is_level_cut = false;
    // Set when the wave never received the samples it stands for: its array was
    // refused or the load of its file ended early. Samples it gets later (an
    // insertion) are not the file's, so a file holding it is never saved.
    bool m_is_unloaded = false;
    // The history while it records a user action; null otherwise.
    WaveKeeper *m_keeper = nullptr;

    // The pyramid: a cache of the samples, filled while drawing (hence mutable).
    mutable bool m_is_mipmap_level_allocated[WAVE_MIPMAP_LEVELS_NUM] = {};
    mutable bool m_is_mipmap_level_filled[WAVE_MIPMAP_LEVELS_NUM] = {};
    mutable std::unique_ptr<int32_t[]> m_data_mipmap_min[WAVE_MIPMAP_LEVELS_NUM];
    mutable std::unique_ptr<int32_t[]> m_data_mipmap_avg[WAVE_MIPMAP_LEVELS_NUM];
    mutable std::unique_ptr<int32_t[]> m_data_mipmap_max[WAVE_MIPMAP_LEVELS_NUM];
    mutable uint64_t m_mipmap_level_size[WAVE_MIPMAP_LEVELS_NUM] = {};

    // Processing. Each operation replaces the samples in one commit, dropping the
    // pyramid, and changes nothing when the output array cannot be had. Messages go
    // to the log; none reports plain success except the rate notices. Each answers
    // whether it was carried out: false after a refusal (with its message) or when
    // memory ran out.

    // `value` limited to the signed 32-bit range; sets m_is_level_cut when it had to limit.
    int32_t Sample_Clip(int64_t value);
    // Each pair of samples becomes its floor average (an odd last sample pairs with 0);
    // the rate halves, down to 1 with a warning.
    bool Process_Samples_Half();
    // A new sample between every two (the last one between the last sample and the
    // silence after it), by the full-buffer interpolator; the rate doubles unless its
    // top bit is set. An empty wave stays empty and its rate still doubles.
    bool Process_Samples_Double();
    // Every `cycle_size_in` samples become `cycle_size_out`: linear interpolation up,
    // area averaging down. Equal or zero sizes are refused with an error, an output
    // size more than 65536 times the input one (the interpolation step would be 0)
    // with a warning. The rate is rescaled by the same ratio when
    // `change_samplerate`. An empty wave stays empty.
    bool Process_Resample(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate);
    // False, with the refusal Process_Resample writes, for sizes it refuses.
    static bool Process_Resample_IsValid(uint32_t cycle_size_out, uint32_t cycle_size_in);
    // Requires 65536 × cycle_size_in >= cycle_size_out > cycle_size_in > 0.
    bool Process_Resample_Up(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate);
    // Requires 0 < cycle_size_out < cycle_size_in. Input samples that no output reads
    // are counted in a warning; when no output sample results the wave becomes empty.
    bool Process_Resample_Down(uint32_t cycle_size_out, uint32_t cycle_size_in, bool change_samplerate);
    // In place: every sample times multiply / divide (truncated toward zero), clipped,
    // with an error when anything was clipped.
    bool Process_Amplify(uint32_t multiply_quant, uint32_t divide_quant);
    // The same on the `count` samples from `first` only (clipped to the wave); the
    // others stay as they are.
    bool Process_Amplify(uint32_t multiply_quant, uint32_t divide_quant, uint64_t first, uint64_t count);
    // False, with the error Process_Amplify writes, for equal quants or a zero one.
    static bool Process_Amplify_IsValid(uint32_t multiply_quant, uint32_t divide_quant);
    // `samples_num` silent samples at `offset` (WAVE_SAMPLES__ALL: at the end). An offset
    // past the end or a size past 64 bits is refused with a warning.
    bool Samples_Insert(uint64_t offset, uint64_t samples_num);
    // Removes the samples from `offset` on, at most `samples_num` of them: a count
    // reaching past the end (WAVE_SAMPLES__ALL included) removes only what remains.
    // An offset past the end is refused with a warning.
    bool Samples_Remove(uint64_t offset, uint64_t samples_num);
    // Copies of the `count` samples at `samples` put in at `offset` (WAVE_SAMPLES__ALL:
    // at the end). Refused with a warning as Samples_Insert refuses.
    bool Samples_InsertFrom(uint64_t offset, const int32_t *samples, uint64_t count);
    // Keeps only the `count` samples from `first` (clipped to the wave; none past its end).
    bool Samples_Crop(uint64_t first, uint64_t count);
    // `out` becomes the `count` samples from `first`, clipped to the wave (empty past its end).
    void Samples_Copy(uint64_t first, uint64_t count, std::vector<int32_t> &out) const;

    // m_level_min and m_level_max: the most negative and most positive sample, 0 when
    // there is none of that sign.
    void Levels_Update();
    // The same over the `count` samples from `first` only (clipped to the wave).
    void Levels_Update(uint64_t first, uint64_t count);

private:
    // `count` samples at `offset`: copies of `samples`, or silence when it is null;
    // the refusals name `method`.
    bool Samples_InsertRun(const char *method, uint64_t offset, const int32_t *samples, uint64_t count);
    // The first and last sample index under the column of `duration` at `moment`
    // (last inclusive), saturated instead of wrapped for columns far past the end.
    void Column_GetSampleRange(int64_t moment, int64_t duration, int64_t &first, int64_t &last) const;
    // The samples a column of `duration` moments holds, in 32.32 fixed point.
    uint64_t Segment_GetSamples(int64_t duration) const;
};
