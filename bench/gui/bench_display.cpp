// A full repaint of the wave display into an off-screen bitmap: four waves of one
// hour at 48 kHz, 1000 columns, at fit zoom and zoomed in, in each view mode, the
// pyramid already built; next to a plain fill of the same bitmap. The time ruler
// and the amplitude scales alone (their strips damaged, as a scroll leaves them)
// are measured against the full repaint at fit zoom.
//
//     scripts/with_display.sh build/test/bench/bench_gui
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/region.h>

#include "sound/project.h"
#include "view/display.h"

namespace {

constexpr uint32_t RATE = 48000;
constexpr uint64_t SAMPLES_NUM = uint64_t(RATE) * 3600;
constexpr uint32_t WAVES_NUM = 4;
constexpr int WIDTH = 1000;

struct Scene
{
    Scene()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench");
        display = new Display(frame, project);
        uint32_t random = 1;
        for (uint32_t w = 0; w < WAVES_NUM; ++w)
        {
            auto wave = std::make_unique<Wave>();
            wave->Data_Allocate(SAMPLES_NUM);
            wave->m_sample_rate = RATE;
            wave->m_project_ix = static_cast<int32_t>(w);
            for (uint64_t i = 0; i < SAMPLES_NUM; ++i)
            {
                random = random * 1664525u + 1013904223u;
                wave->m_data[i] = static_cast<int32_t>(random) >> (w + 1);
            }
            project.m_waves[project.m_waves_num++] = std::move(wave);
        }
        height = display->m_ruler_height + display->Height_GetTotal(WAVES_NUM);
        // The ruler and the scales take the window's width and height.
        display->SetSize(WIDTH, height);
        bitmap = wxBitmap(WIDTH, height);
        fit = static_cast<uint64_t>(display->Moment_GetLongest() / (WIDTH - display->m_scale_width));
    }

    void Scale_Set(uint64_t time_per_pixel)
    {
        display->m_time_per_pixel = time_per_pixel;
        display->Layout_Update();
        display->m_cursor_pos_x = WIDTH / 2;
    }

    void Repaint(wxMemoryDC &dc)
    {
        display->DoPrepareDC(dc);
        display->Paint(dc, wxRegion(0, 0, WIDTH, height));
    }

    Project project;
    wxFrame *frame = nullptr;
    Display *display = nullptr;
    wxBitmap bitmap;
    int height = 0;
    uint64_t fit = 0;
};

Scene &Scene_Get()
{
    static Scene *scene = new Scene;
    return *scene;
}

void Reference_PlainFill(benchmark::State &state)
{
    Scene &scene = Scene_Get();
    wxMemoryDC dc(scene.bitmap);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    for (auto _ : state)
        dc.Clear();
}
BENCHMARK(Reference_PlainFill)->Unit(benchmark::kMicrosecond);

// Arguments: view mode, then how many times the scale is halved from the fit.
void Display_Repaint(benchmark::State &state)
{
    Scene &scene = Scene_Get();
    scene.display->m_wave_view_mode = static_cast<WaveViewMode>(state.range(0));
    scene.Scale_Set(scene.fit >> state.range(1));
    wxMemoryDC dc(scene.bitmap);
    scene.Repaint(dc); // builds the levels the mode needs
    for (auto _ : state)
        scene.Repaint(dc);
}
BENCHMARK(Display_Repaint)
    ->ArgNames({"mode", "zoom_in"})
    ->ArgsProduct({{WAVE_VIEW_MODE__SIMPLE, WAVE_VIEW_MODE__MIPMAP, WAVE_VIEW_MODE__FULL}, {0, 6, 17}})
    ->Unit(benchmark::kMicrosecond);

// The ruler's strip and the scales' column only, at fit zoom in mipmap mode:
// what they add to a full repaint.
void Display_RulerAndScales(benchmark::State &state)
{
    Scene &scene = Scene_Get();
    scene.display->m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP;
    scene.Scale_Set(scene.fit);
    wxMemoryDC dc(scene.bitmap);
    scene.Repaint(dc);
    wxRegion strips(0, 0, WIDTH, scene.display->m_ruler_height);
    strips.Union(wxRect(0, 0, scene.display->m_scale_width, scene.height));
    for (auto _ : state)
    {
        scene.display->DoPrepareDC(dc);
        scene.display->Paint(dc, strips);
    }
}
BENCHMARK(Display_RulerAndScales)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
