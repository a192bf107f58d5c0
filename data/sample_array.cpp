#include "data/sample_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr size_t HUGE_PAGE_SIZE = size_t(2) << 20;

// AddressSanitizer guards only heap blocks: under it every array comes from the
// heap, so a read or write past any of them is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SAMPLE_ARRAY__MAP_LARGE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SAMPLE_ARRAY__MAP_LARGE = false;
#else
constexpr bool SAMPLE_ARRAY__MAP_LARGE = true;
#endif
#else
constexpr bool SAMPLE_ARRAY__MAP_LARGE = true;
#endif

// Maps `bytes` rounded up to whole huge pages, aligned on a huge page, so every
// page of the block can be a huge one. Null on failure.
void *HugePages_Map(size_t bytes, size_t &mapped_bytes)
{
    mapped_bytes = (bytes + HUGE_PAGE_SIZE - 1) & ~(HUGE_PAGE_SIZE - 1);
    const size_t reserved = mapped_bytes + HUGE_PAGE_SIZE;
    void *block = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;

    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t aligned = (start + HUGE_PAGE_SIZE - 1) & ~uintptr_t(HUGE_PAGE_SIZE - 1);
    if (aligned > start)
        munmap(block, aligned - start);
    const size_t tail = reserved - (aligned - start) - mapped_bytes;
    if (tail)
        munmap(reinterpret_cast<void *>(aligned + mapped_bytes), tail);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), mapped_bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

} // namespace

SampleArray::SampleArray(SampleArray &&other) noexcept
    : m_block(std::move(other.m_block)), m_samples(std::exchange(other.m_samples, nullptr))
{
}

SampleArray &SampleArray::operator=(SampleArray &&other) noexcept
{
    if (this != &other)
    {
        m_block = std::move(other.m_block);
        m_samples = std::exchange(other.m_samples, nullptr);
    }
    return *this;
}

bool SampleArray::Allocate(uint64_t samples_num)
{
    Free();
    if (samples_num > SIZE_MAX / sizeof(int32_t))
        return false;
    const size_t bytes = static_cast<size_t>(samples_num) * sizeof(int32_t);
    int32_t *samples = nullptr;
    try
    {
        if (SAMPLE_ARRAY__MAP_LARGE && bytes >= HUGE_PAGE_SIZE)
        {
            size_t mapped_bytes = 0;
            samples = static_cast<int32_t *>(HugePages_Map(bytes, mapped_bytes));
            if (samples)
                m_block = std::shared_ptr<void>(samples, [mapped_bytes](void *block) { munmap(block, mapped_bytes); });
        }
        else
        {
            // An empty request still yields a block, so "allocated" and "empty" stay distinct.
            samples = static_cast<int32_t *>(std::malloc(bytes ? bytes : 1));
            if (samples)
                m_block = std::shared_ptr<void>(samples, std::free);
        }
    }
    catch (const std::bad_alloc &)
    {
        // The block's bookkeeping could not be had: shared_ptr freed the block.
        return false;
    }
    if (m_block)
        m_samples = samples;
    return m_samples != nullptr;
}

void SampleArray::Free()
{
    m_block.reset();
    m_samples = nullptr;
}
