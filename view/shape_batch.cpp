/*
 * Collects rectangles and lines, then paints them in one colour and empties itself for reuse.
 * Rectangles go down before lines, whatever order they were added in.
 */
#include "view/shape_batch.h"

#include <wx/dc.h>
#include <wx/graphics.h>

void ShapeBatch::Clear()
{
    m_rects.clear();
    m_lines.clear();
}

// Dropping empty sizes lets callers add the result of an intersection unchecked.
void ShapeBatch::Rect_Add(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w > 0 && h > 0)
        m_rects.push_back({x, y, w, h});
}

void ShapeBatch::Line_Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    m_lines.push_back({x1, y1, x2, y2});
}

void ShapeBatch::Draw(wxDC &dc, const wxColour &colour)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (gc && !m_rects.empty())
    {
        // Logical coordinates: the context already carries the device origin.
        wxGraphicsPath path = gc->CreatePath();
        for (const Shape &r : m_rects)
            path.AddRectangle(r.a, r.b, r.c, r.d);
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(gc->CreateBrush(wxBrush(colour)));
        // The winding rule keeps overlapping rectangles solid, where odd-even filling would leave
        // holes.
        gc->FillPath(path, wxWINDING_RULE);
    }
    else if (!m_rects.empty())
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        for (const Shape &r : m_rects)
            dc.DrawRectangle(r.a, r.b, r.c, r.d);
    }

    // Lines go through the device context in both cases, even when the rectangles used a graphics
    // path.
    if (!m_lines.empty())
    {
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        for (const Shape &l : m_lines)
            dc.DrawLine(l.a, l.b, l.c, l.d);
    }
    Clear();
}
