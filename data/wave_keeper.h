#pragma once

class Wave;

// Takes the sample arrays a wave lets go while a change that can be undone runs:
// the history sets itself as the keeper of every wave for the time of one user
// action. A wave without a keeper frees what it replaces, as it always did.
//
// The keeper never copies samples: it takes the wave's own array (m_data, with
// m_samples_num) by moving it out, just before the wave puts the new one in.
class WaveKeeper
{
public:
    // Asked before an operation that could work in place: true when the keeper
    // takes the wave's present samples, which must then stay as they are (the
    // operation writes a new array and commits it instead).
    virtual bool Samples_Wanted(Wave &wave) = 0;
    // The wave is about to replace its samples by its processing array: the keeper
    // may move m_data out of it now.
    virtual void Samples_Replacing(Wave &wave) = 0;
    // The wave is about to change its samples in place, without a new array.
    virtual void Samples_Changing(Wave &wave) = 0;

protected:
    ~WaveKeeper() = default;
};
