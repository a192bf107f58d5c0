#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// An owning, uninitialised array of samples. Large arrays are mapped so that the
// kernel can back them with huge pages: touching an hour of sound page by page
// costs more than converting it.
//
// The array's owner alone writes it. A reader on another thread (the playback)
// takes a hold on it with Share: the samples then stay, unchanged, until the last
// hold goes, whatever the owner does meanwhile. An owner about to write samples
// in place while they are shared (IsShared) writes a new array instead.
class SampleArray
{
public:
    SampleArray() = default;
    SampleArray(const SampleArray &) = delete;
    SampleArray &operator=(const SampleArray &) = delete;
    SampleArray(SampleArray &&other) noexcept;
    SampleArray &operator=(SampleArray &&other) noexcept;
    ~SampleArray() = default;

    // Replaces the contents with `samples_num` undefined samples. False when the
    // memory cannot be had; the array is then empty (null).
    bool Allocate(uint64_t samples_num);
    // Lets go of the samples: freed here unless a hold keeps them.
    void Free();

    int32_t *get() const { return m_samples; }
    explicit operator bool() const { return m_samples != nullptr; }
    int32_t &operator[](uint64_t ix) const { return m_samples[ix]; }

    // A hold on the samples for a reader; empty for an empty array.
    std::shared_ptr<const int32_t> Share() const { return std::shared_ptr<const int32_t>(m_block, m_samples); }
    // Whether a hold taken by Share is still alive.
    bool IsShared() const { return m_block.use_count() > 1; }

private:
    std::shared_ptr<void> m_block; // frees the memory when the last owner goes
    int32_t *m_samples = nullptr;
};
