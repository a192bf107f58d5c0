/*
 * Keeps the indexes sorted and free of duplicates, which lets Contains use a binary search and
 * equality compare the vectors directly.
 */
#include "sound/wave_selection.h"

#include <algorithm>

WaveSelection::WaveSelection(std::initializer_list<uint32_t> ixs)
{
    for (const uint32_t ix : ixs)
        Set(ix, true);
}

WaveSelection WaveSelection::All(uint32_t waves_num)
{
    WaveSelection selection;
    selection.m_ixs.resize(waves_num);
    for (uint32_t i = 0; i < waves_num; ++i)
        selection.m_ixs[i] = i;
    return selection;
}

bool WaveSelection::Contains(uint32_t ix) const
{
    return std::binary_search(m_ixs.begin(), m_ixs.end(), ix);
}

void WaveSelection::Set(uint32_t ix, bool is_selected)
{
    // The first index not below `ix`, hence the place to insert: setting 5, 2, 5 gives 2, 5.
    const auto at = std::lower_bound(m_ixs.begin(), m_ixs.end(), ix);
    const bool is_there = at != m_ixs.end() && *at == ix;
    if (is_selected && !is_there)
        m_ixs.insert(at, ix);
    else if (!is_selected && is_there)
        m_ixs.erase(at);
}
