#pragma once

#include <cstdint>

class Display;
class ShapeBatch;
class wxDC;
class wxRect;

// The play position line: a green column across every row, drawn over the waves
// and the cursor while something plays. Show moves it to the column of `moment`
// and invalidates only the column it leaves and the one it enters; with `follow`,
// a line that would leave the visible part scrolls the view so that it stands
// near the left edge. Hide takes it away; the cursor is never touched.
class DisplayPlayLine
{
public:
    explicit DisplayPlayLine(Display &display) : m_display(display) {}
    DisplayPlayLine(const DisplayPlayLine &) = delete;
    DisplayPlayLine &operator=(const DisplayPlayLine &) = delete;

    void Show(int64_t moment, bool follow);
    void Hide();
    bool IsShown() const { return m_moment >= 0; }
    // The line's logical x at the display's scale; -1 while hidden.
    int32_t X() const;
    // Draws the line inside `damage` (logical pixels); nothing while hidden.
    void Draw(wxDC &dc, const wxRect &damage, ShapeBatch &batch) const;

private:
    Display &m_display;
    int64_t m_moment = -1; // where the line stands; -1 while hidden
};
