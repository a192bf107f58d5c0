#pragma once

#include <string>

#include "sound/history.h"

// Records one user action for the time it lives.
class HistoryAction
{
public:
    HistoryAction(History &history, const std::string &name) : m_history(history) { m_history.Action_Begin(name); }
    ~HistoryAction() { m_history.Action_End(); }
    HistoryAction(const HistoryAction &) = delete;
    HistoryAction &operator=(const HistoryAction &) = delete;

private:
    History &m_history;
};
