/*
 * Checks edits of a time range across selected waves of different sample rates. Each edit case
 * runs twice: through Commands on a Project opened from real files, and on a Model of plain
 * vectors that finds its samples by a slow scan. The project must match the model after the edit,
 * its old state after undo and the edited state after redo. A second table holds edits that must
 * be refused with a message and without a change. The last tests work on single waves, by sample
 * index instead of time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "command/commands.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;
using Samples = std::vector<int32_t>;

// Milliseconds as a moment.
constexpr int64_t Ms(double ms)
{
    // The cast drops the fraction toward zero, so a moment made here can lie just below the exact
    // time. Moment_Of rounds up instead, so a sample exactly at the begin of a range is inside it
    // and one exactly at the end is outside.
    return static_cast<int64_t>(ms * double(MOMENT_SECOND) / 1000.0);
}

// The moment of sample i, worked out here apart from the code under test.
__extension__ typedef __int128 int128;
// Counts a second as 2^32 units and rounds up. Sample 1 at 48000 Hz lies at 4294967296 / 48000 =
// 89478.49, so its moment is 89479. The 128-bit type keeps the shift from overflowing, which 64
// bits would not from sample 2^31 on.
int128 Moment_Of(int128 i, uint32_t rate)
{
    return ((i << 32) + rate - 1) / rate;
}

// The model's span: the samples whose moment lies in [begin, end).
struct Span
{
    size_t first = 0;
    size_t count = 0;
};
Span Model_Span(const TimeRange &range, uint32_t rate, size_t samples_num)
{
    // An empty span begins at the end of the wave, so the iterators that Slice and Erase build
    // from it stay valid and enclose nothing.
    Span span{samples_num, 0};
    for (size_t i = 0; i < samples_num; ++i)
    {
        const int128 m = Moment_Of(int128(i), rate);
        if (m < range.begin)
            continue;
        // Moments grow with the index, so no later sample can be inside. A sample whose moment
        // equals the end is already out.
        if (m >= range.end)
            break;
        // Set at the first sample found, while the count is still zero.
        if (!span.count)
            span.first = i;
        ++span.count;
    }
    return span;
}
// Index of the first sample whose moment is not before the given one. A moment past the last
// sample gives samples_num, which appends; a moment at or before zero gives 0.
size_t Model_InsertIx(int64_t moment, uint32_t rate, size_t samples_num)
{
    size_t ix = 0;
    while (ix < samples_num && Moment_Of(int128(ix), rate) < moment)
        ++ix;
    return ix;
}
// Samples of a wave without end in [begin, end), for begin >= 0.
size_t Model_Length(const TimeRange &range, uint32_t rate)
{
    size_t count = 0;
    for (int128 i = 0; Moment_Of(i, rate) < range.end; ++i)
        count += Moment_Of(i, rate) >= range.begin;
    return count;
}

// The waves of the project as plain vectors with their rates.
struct Model
{
    // Waves and rates share the project's wave index; selected holds such indices.
    std::vector<Samples> waves;
    std::vector<uint32_t> rates;
    std::vector<int> selected;

    // Returns a copy, so a wave can be changed or replaced with the result, as the crop and paste
    // cases do.
    Samples Slice(int w, const TimeRange &range) const
    {
        const Span s = Model_Span(range, rates[size_t(w)], waves[size_t(w)].size());
        return Samples(waves[size_t(w)].begin() + long(s.first), waves[size_t(w)].begin() + long(s.first + s.count));
    }
    void Erase(int w, const TimeRange &range)
    {
        Samples &v = waves[size_t(w)];
        const Span s = Model_Span(range, rates[size_t(w)], v.size());
        v.erase(v.begin() + long(s.first), v.begin() + long(s.first + s.count));
    }
    // The samples must not be the wave's own vector, since vector::insert forbids iterators into
    // the vector it grows. The callers pass a copy from Slice or a fresh vector.
    void Insert(int w, int64_t moment, const Samples &samples)
    {
        Samples &v = waves[size_t(w)];
        v.insert(v.begin() + long(Model_InsertIx(moment, rates[size_t(w)], v.size())), samples.begin(), samples.end());
    }
};

// A stereo WAVE file at 44.1 kHz (waves 0 and 1) and a mono one at 48 kHz (wave 2),
// each about 23 ms long, every sample different and some near full scale.
class ProjectRangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Bytes stereo;
        // Frame by frame, left then right, as WAVE data interleaves channels. The cast to 16 bits
        // wraps the larger values into the negative half, so both signs occur.
        for (uint32_t i = 0; i < 1000; ++i)
            for (uint32_t c = 0; c < 2; ++c)
                Bytes_Add16(stereo, uint16_t(i * 37 + c * 1000 + 5));
        Bytes mono;
        for (uint32_t i = 0; i < 1100; ++i)
            Bytes_Add16(mono, uint16_t(i * 91 + 7));
        File_WriteBytes(m_dir.Join("stereo.wav"), Wav_Canonical(2, 16, 44100, stereo));
        File_WriteBytes(m_dir.Join("mono.wav"), Wav_Canonical(1, 16, 48000, mono));
        // The order of the paths fixes the wave indices that the tables use: 0 and 1 from the
        // stereo file, 2 from the mono one.
        m_project.Files_Open({m_dir.Join("stereo.wav"), m_dir.Join("mono.wav")});
        // A fatal failure in SetUp keeps the test body from running, so no test indexes waves that
        // were not opened.
        ASSERT_EQ(m_project.m_waves_num, 3u);
        ASSERT_EQ(m_project.m_waves[2]->m_sample_rate, 48000u);
    }

    // Replaces the whole selection, so a test may call it again for its next step.
    void Select(const std::vector<int> &waves)
    {
        m_selection.Clear();
        for (int w : waves)
            m_selection.Set(uint32_t(w), true);
    }

    // Takes the selection along with the samples, so Select has to be called first.
    Model Model_Get() const
    {
        Model model;
        for (const auto &wave : ProjectState::Get(m_project).waves)
        {
            model.waves.push_back(wave.samples);
            model.rates.push_back(wave.rate);
        }
        for (uint32_t i : m_selection.Get())
            model.selected.push_back(int(i));
        return model;
    }

    // The project as the model says it should be: its waves, and each file's
    // record counting its longest wave.
    ProjectState State_FromModel(ProjectState state, const Model &model) const
    {
        // Replaces the samples alone. Everything else stays from the state passed in, so an edit
        // that altered a rate or a name would show as a difference.
        for (size_t w = 0; w < state.waves.size(); ++w)
            state.waves[w].samples = model.waves[w];
        for (auto &file : state.files)
        {
            // Counted afresh from all waves of the file, selected or not. Deleting from wave 0
            // alone leaves the stereo file at 1000, because wave 1 keeps its full length.
            file.samples_num = 0;
            for (int32_t w : file.waves)
                file.samples_num = std::max<uint64_t>(file.samples_num, model.waves[size_t(w)].size());
        }
        return state;
    }

    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    Project m_project;
    // Declared after m_project, which it refers to, so it is built later and destroyed earlier.
    Commands m_commands{m_project};
    WaveSelection m_selection;
};

// One edit described twice: run performs it on the project, model performs the same on plain
// vectors. The test compares the two results.
struct EditCase
{
    const char *label;
    // The name that the history must show for the undo step.
    const char *step;
    std::vector<int> selected;
    std::function<CommandResult(Commands &, const WaveSelection &)> run;
    std::function<void(Model &)> model;
};

// GoogleTest finds this by argument-dependent lookup and prints the label as the test's parameter.
void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.label;
}

// Covers samples 221 to 542 at 44100 Hz, 322 of them, and 240 to 590 at 48000 Hz, 351 of them, so
// an edit that used one rate for both waves would fail.
const TimeRange MIDDLE{Ms(5), Ms(12.3)};
// Runs past both waves, so only their tails are taken: 118 samples from index 882 of wave 0 and
// 140 from index 960 of wave 2.
const TimeRange PAST_END{Ms(20), Ms(40)};
// Begins before sample 0, so the part before zero holds nothing: 133 samples of wave 0 and 144 of
// wave 2 are inside.
const TimeRange BEFORE_START{-Ms(5), Ms(3)};
// Past wave 0's last sample (22.66 ms) but not wave 2's (22.90 ms).
const TimeRange TAIL_OF_2{Ms(22.8), Ms(30)};

// Copying adds no undo step, so the pair leaves the one step that the test expects. The clipboard
// dies on return, so a later undo and redo have to work without it.
CommandResult Copy_Paste(Commands &commands, const WaveSelection &selection, const TimeRange &range, int64_t moment)
{
    Clipboard clipboard;
    if (!commands.Range_Copy(selection, range, clipboard).IsDone())
        return CommandResult{};
    return commands.Clipboard_Paste(selection, moment, clipboard);
}

// Each wave gets its own slice back. The slice is copied before the insertion starts, so pasting
// at 7 ms, inside the copied range, still inserts the old samples.
void Model_CopyPaste(Model &m, const TimeRange &range, int64_t moment)
{
    for (int w : m.selected)
        m.Insert(w, moment, m.Slice(w, range));
}

void Model_Amplify(Model &m, const TimeRange &range, int64_t multiply, int64_t divide)
{
    for (int w : m.selected)
    {
        const Span s = Model_Span(range, m.rates[size_t(w)], m.waves[size_t(w)].size());
        for (size_t i = s.first; i < s.first + s.count; ++i)
        {
            int32_t &v = m.waves[size_t(w)][i];
            // Multiplies in 64 bits first, then divides toward zero and clamps last. Doubling 2^30
            // gives 2^31, which is cut to INT32_MAX; a third of -7 gives -2.
            v = int32_t(std::clamp<int64_t>(int64_t(v) * multiply / divide, INT32_MIN, INT32_MAX));
        }
    }
}

// The selection may hold waves that the range misses; the model then leaves them alone, except for
// a crop, which empties them. In each row the edit has to change at least one wave, as the test
// asserts.
const EditCase EDIT_CASES[] = {
    {"delete middle, one wave", "Delete", {0}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, MIDDLE); },
     [](Model &m) { m.Erase(0, MIDDLE); }},
    {"delete middle, two rates", "Delete", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, MIDDLE); },
     [](Model &m) { m.Erase(0, MIDDLE), m.Erase(2, MIDDLE); }},
    {"delete past the end", "Delete", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, PAST_END); },
     [](Model &m) { m.Erase(0, PAST_END), m.Erase(2, PAST_END); }},
    {"delete before the start", "Delete", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, BEFORE_START); },
     [](Model &m) { m.Erase(0, BEFORE_START), m.Erase(2, BEFORE_START); }},
    {"delete missing one wave", "Delete", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, TAIL_OF_2); },
     [](Model &m) { m.Erase(2, TAIL_OF_2); }},
    {"crop middle, one wave", "Crop to range", {2}, [](Commands &c, const WaveSelection &s) { return c.Range_Crop(s, MIDDLE); },
     [](Model &m) { m.waves[2] = m.Slice(2, MIDDLE); }},
    {"crop middle, two rates", "Crop to range", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Crop(s, MIDDLE); },
     [](Model &m) { m.waves[0] = m.Slice(0, MIDDLE), m.waves[2] = m.Slice(2, MIDDLE); }},
    // A wave the range misses keeps nothing.
    {"crop missing one wave", "Crop to range", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Crop(s, TAIL_OF_2); },
     [](Model &m) { m.waves[0].clear(), m.waves[2] = m.Slice(2, TAIL_OF_2); }},
    {"cut middle, two rates", "Cut", {0, 2},
     [](Commands &c, const WaveSelection &s) {
         // Dropped after the cut: what it receives is checked in
         // CopyAndCutFillTheClipboardPerWave, and here only the waves matter.
         Clipboard clipboard;
         return c.Range_Cut(s, MIDDLE, clipboard);
     },
     [](Model &m) { m.Erase(0, MIDDLE), m.Erase(2, MIDDLE); }},
    {"copy and paste before, one wave", "Paste", {0}, [](Commands &c, const WaveSelection &s) { return Copy_Paste(c, s, MIDDLE, Ms(2)); },
     [](Model &m) { Model_CopyPaste(m, MIDDLE, Ms(2)); }},
    {"copy and paste after, two rates", "Paste", {0, 2}, [](Commands &c, const WaveSelection &s) { return Copy_Paste(c, s, MIDDLE, Ms(17.5)); },
     [](Model &m) { Model_CopyPaste(m, MIDDLE, Ms(17.5)); }},
    {"copy and paste into itself, two rates", "Paste", {0, 2},
     [](Commands &c, const WaveSelection &s) { return Copy_Paste(c, s, MIDDLE, Ms(7)); }, [](Model &m) { Model_CopyPaste(m, MIDDLE, Ms(7)); }},
    {"paste past the end appends", "Paste", {0, 2}, [](Commands &c, const WaveSelection &s) { return Copy_Paste(c, s, MIDDLE, Ms(500)); },
     [](Model &m) { Model_CopyPaste(m, MIDDLE, Ms(500)); }},
    {"one clipboard wave into every selected wave", "Paste", {0, 1},
     [](Commands &c, const WaveSelection &s) {
         // Waves 0 and 1 come from the same file and share a rate, as a paste into waves of
         // another rate is refused.
         Clipboard clipboard;
         if (!c.Range_Copy({0}, MIDDLE, clipboard).IsDone())
             return CommandResult{};
         return c.Clipboard_Paste(s, Ms(1), clipboard);
     },
     [](Model &m) {
         // Taken once before the insertions: after the first one, wave 0's samples have moved and
         // the same range would hold others.
         const Samples from = m.Slice(0, MIDDLE);
         m.Insert(0, Ms(1), from), m.Insert(1, Ms(1), from);
     }},
    {"insert silence, one wave", "Insert silence", {2}, [](Commands &c, const WaveSelection &s) { return c.Silence_Insert(s, Ms(7), Ms(2.5)); },
     [](Model &m) { m.Insert(2, Ms(7), Samples(Model_Length({Ms(7), Ms(9.5)}, 48000), 0)); }},
    {"insert silence, two rates", "Insert silence", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Silence_Insert(s, Ms(7), Ms(2.5)); },
     [](Model &m) {
         m.Insert(0, Ms(7), Samples(Model_Length({Ms(7), Ms(9.5)}, 44100), 0));
         m.Insert(2, Ms(7), Samples(Model_Length({Ms(7), Ms(9.5)}, 48000), 0));
     }},
    // Past wave 0's end: its silence goes after its last sample, as long as the range.
    {"insert silence past one wave's end", "Insert silence", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Silence_Insert(s, Ms(22.8), Ms(1)); },
     [](Model &m) {
         // The range covers 44 samples at 44100 Hz, indices 1006 to 1049, but wave 0 ends at 999.
         // The 44 zeros follow directly, without filling the gap, so the wave grows from 1000 to
         // 1044.
         m.Insert(0, Ms(22.8), Samples(Model_Length({Ms(22.8), Ms(23.8)}, 44100), 0));
         m.Insert(2, Ms(22.8), Samples(Model_Length({Ms(22.8), Ms(23.8)}, 48000), 0));
     }},
    {"amplify double on a range, two rates", "Amplify double", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Amplify(s, 2, 1, &MIDDLE); }, [](Model &m) { Model_Amplify(m, MIDDLE, 2, 1); }},
    {"amplify a third on a range, named step", "Amplify", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Amplify(s, 1, 3, &MIDDLE, "Amplify"); },
     [](Model &m) { Model_Amplify(m, MIDDLE, 1, 3); }},
    {"amplify past the end", "Amplify double", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Amplify(s, 2, 1, &TAIL_OF_2); }, [](Model &m) { Model_Amplify(m, TAIL_OF_2, 2, 1); }},
};

// A class of its own, because GoogleTest does not let TEST_P and TEST_F cases share a suite.
class ProjectRangeEditTest : public ProjectRangeTest, public testing::WithParamInterface<EditCase>
{
};

// The edit leaves what the model says, as one step; undo gives back every sample,
// rate and record as they were, redo the edited ones.
TEST_P(ProjectRangeEditTest, MatchesTheModelAndUndoes)
{
    const EditCase &c = GetParam();
    // Must come before Model_Get, which copies the selection into the model.
    Select(c.selected);
    Model model = Model_Get();
    // Read before the edit and kept unchanged: the expected state is built from a copy, and undo
    // is compared with this one.
    const ProjectState before = ProjectState::Get(m_project);
    c.model(model);
    const ProjectState expected = State_FromModel(before, model);
    // An edit that changes nothing would pass the undo checks without proving anything.
    ASSERT_NE(expected, before) << "the case changes nothing";

    {
        MessageCapture capture; // amplifying cuts levels, with an error
        const CommandResult result = c.run(m_commands, m_selection);
        ASSERT_TRUE(result.IsDone()) << result.reason;
    }
    const ProjectState after = ProjectState::Get(m_project);
    EXPECT_EQ(after, expected);
    // One step for the whole edit, however many waves are selected, so a single undo brings them
    // all back.
    ASSERT_EQ(m_project.m_history.Undo_GetNum(), 1u);
    EXPECT_EQ(m_project.m_history.Undo_GetName(), c.step);

    MessageCapture capture;
    ASSERT_TRUE(m_project.m_history.Undo());
    EXPECT_EQ(ProjectState::Get(m_project), before);
    ASSERT_TRUE(m_project.m_history.Redo());
    EXPECT_EQ(ProjectState::Get(m_project), expected);
    // A second undo shows that the redo left the step able to be undone again.
    ASSERT_TRUE(m_project.m_history.Undo());
    EXPECT_EQ(ProjectState::Get(m_project), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectRangeEditTest, testing::ValuesIn(EDIT_CASES));

// Cut hands over what copy would, one wave per selected wave in list order with
// its rate; copy changes nothing.
TEST_F(ProjectRangeTest, CopyAndCutFillTheClipboardPerWave)
{
    // Selected in reverse on purpose: the clipboard still has to hold wave 0 first.
    Select({2, 0});
    const Model model = Model_Get();
    const ProjectState before = ProjectState::Get(m_project);
    Clipboard copied;
    ASSERT_TRUE(m_commands.Range_Copy(m_selection, MIDDLE, copied).IsDone());
    EXPECT_EQ(ProjectState::Get(m_project), before);
    // Copying must not add a step, or an undo after it would seem to do nothing.
    EXPECT_EQ(m_project.m_history.Undo_GetNum(), 0u);
    ASSERT_EQ(copied.waves.size(), 2u);
    EXPECT_EQ(copied.waves[0].rate, 44100u);
    EXPECT_EQ(copied.waves[0].samples, model.Slice(0, MIDDLE));
    EXPECT_EQ(copied.waves[1].rate, 48000u);
    EXPECT_EQ(copied.waves[1].samples, model.Slice(2, MIDDLE));
    // Different rates, different counts of samples for the same time.
    EXPECT_NE(copied.waves[0].samples.size(), copied.waves[1].samples.size());

    Clipboard cut;
    // Cuts the same range from the still unchanged project, so both clipboards must agree. An edit
    // before this line would break the comparison.
    ASSERT_TRUE(m_commands.Range_Cut(m_selection, MIDDLE, cut).IsDone());
    ASSERT_EQ(cut.waves.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(cut.waves[i].samples, copied.waves[i].samples);
        EXPECT_EQ(cut.waves[i].rate, copied.waves[i].rate);
    }
}

// Levels over a range read only its samples; the whole-wave levels stay as they were.
TEST_F(ProjectRangeTest, LevelsOfARange)
{
    for (const TimeRange &range : {MIDDLE, PAST_END, BEFORE_START, TAIL_OF_2})
    {
        Select({0, 2});
        const Model model = Model_Get();
        // Both levels start from 0, so silence or a range without samples gives 0 and 0, and the
        // minimum is not above 0 even for positive samples.
        int32_t min = 0;
        int32_t max = 0;
        // Both waves share one pair of levels. For the range that wave 0 misses, its slice is
        // empty and wave 2 alone decides.
        for (int w : {0, 2})
            for (int32_t v : model.Slice(w, range))
                min = std::min(min, v), max = std::max(max, v);
        m_project.Waves_UpdateLevels(m_selection, range);
        EXPECT_EQ(m_project.m_selected_level_min, min) << range.begin;
        EXPECT_EQ(m_project.m_selected_level_max, max) << range.begin;
        // Measuring levels is not an edit and adds no step.
        EXPECT_EQ(m_project.m_history.Undo_GetNum(), 0u);
    }
    // The first 20 samples of wave 2 rise from 7 by 91: all positive.
    Select({2});
    m_project.Waves_UpdateLevels(m_selection, {0, Ms(20.0 / 48)});
    // The smallest sample is 7, shifted up, yet the level stays at its starting value of 0.
    EXPECT_EQ(m_project.m_selected_level_min, 0);
    // The range ends at the moment of sample 20, which is outside, so sample 19 is the highest: 19
    // * 91 + 7 = 1736. The shift puts a 16-bit sample into the upper half of 32 bits.
    EXPECT_EQ(m_project.m_selected_level_max, int32_t((19 * 91 + 7) << 16));
}

// An edit that must not happen, with the messages it must give, complete and in order. The first
// of them must also be the reason in the result.
struct RefusalCase
{
    const char *label;
    std::vector<int> selected;
    std::function<CommandResult(Commands &, const WaveSelection &)> run;
    Entries messages;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.label;
}

// One wave of three samples for each rate. The values don't matter, as these pastes are refused
// over the count or the rate.
Clipboard Clipboard_Make(std::vector<uint32_t> rates)
{
    Clipboard clipboard;
    for (uint32_t rate : rates)
        clipboard.waves.push_back({{1, 2, 3}, rate});
    return clipboard;
}

// A clipboard of one wave may go into all selected waves; otherwise the counts must match, and in
// both cases each rate must equal that of its target. In the first row wave 0 would fit and wave 2
// does not, so the rates have to be compared before any wave is changed.
const RefusalCase REFUSAL_CASES[] = {
    {"paste of a rate differing from its wave's", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({44100, 44100})); },
     {{W, "Project::Clipboard_Paste () :  the clipboard's sample rate 44100 differs from the sample rate 48000 of "
          "wave 2"}}},
    {"paste of one rate into waves of two", {0, 2},
     [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({48000})); },
     {{W, "Project::Clipboard_Paste () :  the clipboard's sample rate 48000 differs from the sample rate 44100 of "
          "wave 0"}}},
    {"paste of more waves than are selected", {0, 1},
     [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({44100, 44100, 44100})); },
     {{W, "Project::Clipboard_Paste () :  the clipboard holds 3 waves and 2 waves are selected"}}},
    {"paste of fewer waves than are selected", {0, 1, 2},
     [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({44100, 44100})); },
     {{W, "Project::Clipboard_Paste () :  the clipboard holds 2 waves and 3 waves are selected"}}},
    {"paste of two waves into one", {1},
     [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({44100, 44100})); },
     {{W, "Project::Clipboard_Paste () :  the clipboard holds 2 waves and 1 wave is selected"}}},
    {"paste of an empty clipboard", {0}, [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard()); },
     {{W, "Project::Clipboard_Paste () :  the clipboard is empty"}}},
    {"paste with no wave selected", {}, [](Commands &c, const WaveSelection &s) { return c.Clipboard_Paste(s, Ms(1), Clipboard_Make({44100})); },
     {{W, "no waves selected"}}},
    {"delete with no wave selected", {}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, MIDDLE); },
     {{W, "no waves selected"}}},
    {"delete of an empty range", {0}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, {Ms(5), Ms(5)}); },
     {{W, "Project::Range_Delete () :  the time range is empty"}}},
    {"crop of an inverted range", {0}, [](Commands &c, const WaveSelection &s) { return c.Range_Crop(s, {Ms(5), Ms(4)}); },
     {{W, "Project::Range_Crop () :  the time range is empty"}}},
    {"crop holding every sample", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Crop(s, {0, Ms(100)}); },
     {{W, "Project::Range_Crop () :  the time range holds every sample of the selected waves"}}},
    {"cut of an empty range", {0},
     [](Commands &c, const WaveSelection &s) {
         // The expected message names Range_Copy, not a cut: the refusal already comes from the
         // copy, before anything is deleted.
         Clipboard clipboard;
         return c.Range_Cut(s, {}, clipboard);
     },
     {{W, "Project::Range_Copy () :  the time range is empty"}}},
    {"delete past every wave", {0, 2}, [](Commands &c, const WaveSelection &s) { return c.Range_Delete(s, {Ms(30), Ms(40)}); },
     {{W, "Project::Range_Delete () :  the time range holds no samples of the selected waves"}}},
    {"silence of no length", {0}, [](Commands &c, const WaveSelection &s) { return c.Silence_Insert(s, Ms(3), 0); },
     {{W, "Project::Silence_Insert () :  the time range is empty"}}},
    {"amplify by equal quants", {0}, [](Commands &c, const WaveSelection &s) { return c.Amplify(s, 3, 3, &MIDDLE); },
     {{MessageLevel::Error, "Wave::Process_Amplify () :  output quant is equal to the input one; exiting"}}},
    {"amplify of an empty range", {0}, [](Commands &c, const WaveSelection &s) {
         // Empty by default. A range that is given but empty is refused, not taken to mean the
         // whole wave.
         const TimeRange empty;
         return c.Amplify(s, 2, 1, &empty);
     },
     {{W, "Project::Range_Amplify () :  the time range is empty"}}},
};

class ProjectRangeRefusalTest : public ProjectRangeTest, public testing::WithParamInterface<RefusalCase>
{
};

// A refused edit says why, changes nothing and adds no step.
TEST_P(ProjectRangeRefusalTest, ChangesNothing)
{
    const RefusalCase &c = GetParam();
    // May select nothing, as some rows check just that.
    Select(c.selected);
    const ProjectState before = ProjectState::Get(m_project);
    MessageCapture capture;
    const CommandResult result = c.run(m_commands, m_selection);
    EXPECT_FALSE(result.IsDone());
    // Compares the complete list, so a second message or one of another level fails too.
    EXPECT_EQ(capture.Entries(), c.messages);
    // The reason is the message that said why.
    ASSERT_FALSE(c.messages.empty());
    EXPECT_EQ(result.reason, c.messages.front().text);
    // The whole state is compared, so an edit that changed one wave before refusing another is
    // caught.
    EXPECT_EQ(ProjectState::Get(m_project), before);
    EXPECT_EQ(m_project.m_history.Undo_GetNum(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectRangeRefusalTest, testing::ValuesIn(REFUSAL_CASES));

// A span by sample index. It may reach or begin past the end of the wave.
struct WaveSpanCase
{
    uint64_t first, count;
};

// The wave's own range operations, with and without a history keeping its array:
// only the span changes, and a span reaching past the end is clipped.
TEST(WaveRange, AmplifyCopyCropAndLevelsOfASpan)
{
    // Holds the edges of doubling: 2^30 becomes 2^31 and is cut to INT32_MAX, -2^30 becomes
    // exactly INT32_MIN without a cut, and the two extremes stay as they are.
    const Samples samples = {5, -7, 1 << 30, -(1 << 30), 100, -100, 3, INT32_MIN, INT32_MAX, 9};
    // The whole wave, a part inside it, a span clipped at the end, one that begins at the end and
    // one of no length.
    for (const WaveSpanCase &c : {WaveSpanCase{0, 10}, {2, 3}, {7, 100}, {10, 5}, {4, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.count);
        const size_t first = std::min<size_t>(c.first, samples.size());
        // Clips as the wave has to: 7 + 100 becomes 10, which leaves samples 7 to 9, and 10 + 5
        // leaves an empty span.
        const size_t end = std::min<size_t>(c.first + c.count, samples.size());
        const Samples slice(samples.begin() + long(first), samples.begin() + long(end));

        Samples amplified = samples;
        for (size_t i = first; i < end; ++i)
            amplified[i] = int32_t(std::clamp<int64_t>(int64_t(amplified[i]) * 2, INT32_MIN, INT32_MAX));
        SampleWave amplify(samples, 44100);
        {
            // Keeps the message about cut levels out of the test output; its text is not checked
            // here.
            MessageCapture capture;
            amplify.wave.Process_Amplify(2, 1, c.first, c.count);
        }
        EXPECT_EQ(amplify.Get(), amplified);

        // Holds a value beforehand, so a copy that appended instead of replacing would show, also
        // for an empty span.
        Samples copied = {42};
        amplify.wave.Samples_Copy(c.first, c.count, copied);
        EXPECT_EQ(copied, Samples(amplified.begin() + long(first), amplified.begin() + long(end)));

        // A fresh wave, since the one above now holds doubled samples.
        SampleWave levels(samples, 44100);
        levels.wave.Levels_Update(c.first, c.count);
        int32_t min = 0, max = 0;
        for (int32_t v : slice)
            min = std::min(min, v), max = std::max(max, v);
        EXPECT_EQ(levels.wave.m_level_min, min);
        EXPECT_EQ(levels.wave.m_level_max, max);

        SampleWave crop(samples, 44100);
        crop.wave.Samples_Crop(c.first, c.count);
        // For the two empty spans the crop leaves a wave without samples.
        EXPECT_EQ(crop.Get(), slice);
    }
}

TEST(WaveRange, InsertFromCopiesTheSamplesAndRefusesAnOffsetPastTheEnd)
{
    SampleWave t({1, 2, 3}, 8000);
    const int32_t more[] = {7, 8};
    t.wave.Samples_InsertFrom(1, more, 2);
    EXPECT_EQ(t.Get(), (Samples{1, 7, 8, 2, 3}));
    t.wave.Samples_InsertFrom(WAVE_SAMPLES__ALL, more, 1);
    // The constant for all samples, used as an offset, means the end, so the single sample is
    // appended.
    EXPECT_EQ(t.Get(), (Samples{1, 7, 8, 2, 3, 7}));
    // From the wave itself: the copy is made before the old array goes.
    t.wave.Samples_InsertFrom(0, t.wave.m_data.get() + 3, 3);
    // Samples 3 to 5 of the old wave were 2, 3, 7. They now stand at the front, with the old six
    // unchanged behind them.
    EXPECT_EQ(t.Get(), (Samples{2, 3, 7, 1, 7, 8, 2, 3, 7}));

    MessageCapture capture;
    t.wave.Samples_InsertFrom(10, more, 2);
    EXPECT_EQ(capture.Entries(), (Entries{{W, "Samples_InsertFrom () :  offset 10 is higher than samples number 9"}}));
    // The refused insertion leaves the nine samples in place.
    EXPECT_EQ(t.Get().size(), 9u);
}

} // namespace
