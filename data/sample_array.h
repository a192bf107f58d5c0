#pragma once

#include <cstddef>
#include <cstdint>

// An owning, uninitialised array of samples. Large arrays are mapped so that the
// kernel can back them with huge pages: touching an hour of sound page by page
// costs more than converting it.
class SampleArray
{
public:
    SampleArray() = default;
    SampleArray(const SampleArray &) = delete;
    SampleArray &operator=(const SampleArray &) = delete;
    SampleArray(SampleArray &&other) noexcept;
    SampleArray &operator=(SampleArray &&other) noexcept;
    ~SampleArray();

    // Replaces the contents with `samples_num` undefined samples. False when the
    // memory cannot be had; the array is then empty (null).
    bool Allocate(uint64_t samples_num);
    void Free();

    int32_t *get() const { return m_samples; }
    explicit operator bool() const { return m_samples != nullptr; }
    int32_t &operator[](uint64_t ix) const { return m_samples[ix]; }

private:
    int32_t *m_samples = nullptr;
    size_t m_mapped_bytes = 0; // 0 when the block came from the heap
};
