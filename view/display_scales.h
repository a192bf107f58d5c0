#pragma once

#include <cstdint>

#include <wx/bitmap.h>

#include "view/display_ruler.h"

class Display;
class ShapeBatch;
class wxConfigBase;
class wxDC;
class wxRect;

// The time ruler above the rows and the amplitude scale left of each row, both
// fixed at the window's edges while the rows scroll under them.
class DisplayScales
{
public:
    explicit DisplayScales(Display &display) : m_display(display) {}
    DisplayScales(const DisplayScales &) = delete;
    DisplayScales &operator=(const DisplayScales &) = delete;

    // "/Display/Scales" "decibels", default 0.
    void Config_Load(wxConfigBase &config);
    void Config_Save(wxConfigBase &config) const;

    // The amplitude scales in decibels of full scale instead of parts of it.
    void Decibels_Set(bool decibels);
    bool Decibels_Are() const { return m_decibels; }
    // The ruler's spacing for the display's scale and the waves' end.
    RulerScale Ruler_Scale() const;

    // The scales column and the ruler strip inside `damage` (logical pixels), which
    // is the clipping the drawing leaves behind.
    void Draw(wxDC &dc, const wxRect &damage, ShapeBatch (&batch)[3]);

private:
    void Ruler_Draw(wxDC &dc, const wxRect &damage, ShapeBatch (&batch)[3]) const;
    void Scales_Draw(wxDC &dc, const wxRect &damage, ShapeBatch &batch);

    Display &m_display;
    bool m_decibels = false;
    // One row's scale, drawn once for the rows' height and units.
    wxBitmap m_bitmap;
    int32_t m_bitmap_height = 0;
    bool m_bitmap_decibels = false;
};
