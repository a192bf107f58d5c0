#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Which waves of a project a command acts on: positions in the project's wave
// list, kept ascending (list order). A value: the display holds the user's and
// hands it to each command; the batch tool takes every wave.
class WaveSelection
{
public:
    WaveSelection() = default;
    WaveSelection(std::initializer_list<uint32_t> ixs);
    // Waves 0 to `waves_num` - 1.
    static WaveSelection All(uint32_t waves_num);

    bool Contains(uint32_t ix) const;
    void Set(uint32_t ix, bool is_selected);
    void Clear() { m_ixs.clear(); }
    bool IsEmpty() const { return m_ixs.empty(); }
    size_t Size() const { return m_ixs.size(); }
    const std::vector<uint32_t> &Get() const { return m_ixs; }

    bool operator==(const WaveSelection &other) const { return m_ixs == other.m_ixs; }
    bool operator!=(const WaveSelection &other) const { return m_ixs != other.m_ixs; }

private:
    std::vector<uint32_t> m_ixs;
};
