#pragma once

#include <cstdint>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// Gathers axis-aligned rectangles and one-pixel line segments of one colour and
// draws them in one go. On a context with a graphics back end that is a single
// path filled or stroked once, instead of a path per shape; the pixels are those
// of drawing each shape alone in the order given, as long as shapes of one batch
// do not overlap shapes of another batch drawn in between.
class ShapeBatch
{
public:
    void Clear();
    bool IsEmpty() const { return m_rects.empty() && m_lines.empty(); }

    // Pixels x … x + w - 1, y … y + h - 1; nothing for an empty size.
    void Rect_Add(int32_t x, int32_t y, int32_t w, int32_t h);
    void Rect_Add(const wxRect &rect) { Rect_Add(rect.x, rect.y, rect.width, rect.height); }
    // From (x1, y1) toward (x2, y2), the end point excluded, pen width 1.
    void Line_Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Fills the rectangles and strokes the lines in `colour`, then empties the batch.
    // The context's pen and brush are left changed.
    void Draw(wxDC &dc, const wxColour &colour);

private:
    struct Shape
    {
        int32_t a, b, c, d;
    };
    std::vector<Shape> m_rects; // x, y, w, h
    std::vector<Shape> m_lines; // x1, y1, x2, y2
};
