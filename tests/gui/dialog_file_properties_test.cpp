#include <gtest/gtest.h>

#include <functional>

#include <wx/choice.h>
#include <wx/combobox.h>

#include "dialog_test_support.h"
#include "dialogs/dialog_file_properties.h"
#include "files_test_support.h"
#include "sound/file.h"
#include "test_support.h"

namespace {

const std::vector<std::string> STANDARD_RATES = {"8000", "11025", "16000", "22050", "44100", "48000", "96000"};

std::vector<std::string> Choice_Entries(const wxChoice *choice)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        entries.push_back(choice->GetString(i).utf8_string());
    return entries;
}

std::vector<std::string> Combo_Entries(const wxComboBox *combo)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        entries.push_back(combo->GetString(i).utf8_string());
    return entries;
}

class DialogFilePropertiesTest : public testing::Test
{
protected:
    void File_Set(int32_t format, int32_t subformat, uint16_t bits, uint32_t rate)
    {
        m_file.m_info.format = format;
        m_file.m_info.subformat = subformat;
        m_file.BitsPerSample_Set(bits);
        m_file.m_info.sample_rate = rate;
        m_file.m_info.channels_num = 0;
    }

    // Opens the dialog on the file and runs `script` inside its modal loop; the
    // values it answers on "Ok" go into the file, as the command puts them.
    void Run(const std::function<void(DialogFileProperties &)> &script)
    {
        ModalScript modal([&script](wxDialog *dialog) {
            auto *properties = dynamic_cast<DialogFileProperties *>(dialog);
            ASSERT_NE(properties, nullptr);
            script(*properties);
        });
        FileProperties properties;
        if (DialogFileProperties(nullptr, m_file).Properties_Ask(properties))
            m_file.Properties_Set(properties);
        EXPECT_EQ(modal.Shown(), 1);
    }

    File m_file;
};

} // namespace

// The speaker layout a save writes: the file's own while it keeps its channel
// count, the usual one for its count otherwise.
TEST_F(DialogFilePropertiesTest, ChannelLayoutIsShown)
{
    File_Set(FILE_FORMAT__RIFF, 1, 24, 48000);
    m_file.m_info.channels_num = 6;
    m_file.m_origin.channels_num = 6;
    m_file.m_info.has_channel_mask = true;
    m_file.m_info.channel_mask = 0x60F;
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_text_channel_layout->GetLabel(), "0x60F (FL FR FC LFE SL SR)");
        Button_Click(&dialog, wxID_CANCEL);
    });
    m_file.m_info.channels_num = 5;
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_text_channel_layout->GetLabel(), "0x37 (FL FR FC BL BR)");
        Button_Click(&dialog, wxID_CANCEL);
    });
}

// A 16-bit 44100 Hz RIFF file: every list filled and enabled; "Ok" without a change
// writes the same record back.
TEST_F(DialogFilePropertiesTest, RiffFileShowsItsRecord)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.GetTitle(), "File properties");
        EXPECT_EQ(dialog.GetName(), "DialogFileProperties");
        // The layout's value first: it is made before the labels.
        EXPECT_EQ(StaticTexts(&dialog),
                  (std::vector<std::string>{"0x0 (none named)", "File type :", "File subformat :", "Sample rate :",
                                            "Bits per sample :", "Channel layout :"}));
        EXPECT_EQ(Choice_Entries(dialog.m_choice_format), (std::vector<std::string>{"RAW", "RIFF", "AIFF"}));
        EXPECT_EQ(dialog.m_choice_format->GetSelection(), 1);
        EXPECT_EQ(Choice_Entries(dialog.m_choice_subformat),
                  (std::vector<std::string>{"01 - PCM 1", "02 - PCM 2", "03 - IEEE float"}));
        EXPECT_EQ(dialog.m_choice_subformat->GetSelection(), 0);
        EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "44100");
        EXPECT_EQ(Combo_Entries(dialog.m_combo_sample_rate), STANDARD_RATES);
        EXPECT_EQ(Choice_Entries(dialog.m_choice_bits_per_sample),
                  (std::vector<std::string>{"8", "16", "24", "32", "32 float", "64 float"}));
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetSelection(), 1);
        for (wxWindow *control : {static_cast<wxWindow *>(dialog.m_choice_format),
                                  static_cast<wxWindow *>(dialog.m_choice_subformat),
                                  static_cast<wxWindow *>(dialog.m_combo_sample_rate),
                                  static_cast<wxWindow *>(dialog.m_choice_bits_per_sample)})
            EXPECT_TRUE(control->IsEnabled()) << control->GetName();
        EXPECT_EQ(dialog.m_combo_sample_rate->GetName(), "comboBox");
        EXPECT_EQ(dialog.m_choice_format->GetName(), "choice");
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(m_file.m_info.subformat, 1);
    EXPECT_EQ(m_file.m_info.sample_rate, 44100u);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 16u);
    EXPECT_EQ(m_file.m_bytes_per_sample, 2u);
}

// A raw 8-bit file: no subformats, the rate shown but not editable, the bits list usable.
TEST_F(DialogFilePropertiesTest, RawFileHasNoSubformatAndAFixedRate)
{
    File_Set(FILE_FORMAT__RAW, 0, 8, 48000);
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_choice_format->GetSelection(), 0);
        EXPECT_EQ(dialog.m_choice_subformat->GetCount(), 0u);
        EXPECT_FALSE(dialog.m_choice_subformat->IsEnabled());
        EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "48000");
        EXPECT_EQ(dialog.m_combo_sample_rate->GetCount(), 0u);
        EXPECT_FALSE(dialog.m_combo_sample_rate->IsEnabled());
        // Raw files hold integers only.
        EXPECT_EQ(Choice_Entries(dialog.m_choice_bits_per_sample), (std::vector<std::string>{"8", "16", "24", "32"}));
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetSelection(), 0);
        EXPECT_TRUE(dialog.m_choice_bits_per_sample->IsEnabled());
        // A raw file may take other bits.
        Choice_Select(dialog.m_choice_bits_per_sample, 3);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(m_file.m_info.subformat, 0);
    EXPECT_EQ(m_file.m_info.sample_rate, 48000u);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 32u);
    EXPECT_EQ(m_file.m_bytes_per_sample, 4u);
}

// RIFF to RAW without touching the rate: subformat and rate empty and disabled;
// the file becomes raw and keeps its subformat and rate.
TEST_F(DialogFilePropertiesTest, RiffToRawKeepsSubformatAndRate)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        Choice_Select(dialog.m_choice_format, 0);
        EXPECT_EQ(dialog.m_choice_subformat->GetCount(), 0u);
        EXPECT_FALSE(dialog.m_choice_subformat->IsEnabled());
        EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "");
        EXPECT_EQ(dialog.m_combo_sample_rate->GetCount(), 0u);
        EXPECT_FALSE(dialog.m_combo_sample_rate->IsEnabled());
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetSelection(), 1);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(m_file.m_info.subformat, 1);
    EXPECT_EQ(m_file.m_info.sample_rate, 44100u);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 16u);
}

// RAW to RIFF: the default subformat, and the file's rate or 48000 when it has none.
TEST_F(DialogFilePropertiesTest, RawToRiffTakesTheDefaultSubformatAndAUsableRate)
{
    struct Case
    {
        uint32_t rate;
        const char *shown;
    };
    for (const Case c : {Case{0, "48000"}, Case{11025, "11025"}})
    {
        File_Set(FILE_FORMAT__RAW, 0, 16, c.rate);
        Run([&c](DialogFileProperties &dialog) {
            Choice_Select(dialog.m_choice_format, 1);
            EXPECT_TRUE(dialog.m_choice_subformat->IsEnabled());
            EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "01 - PCM 1");
            EXPECT_TRUE(dialog.m_combo_sample_rate->IsEnabled());
            EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), c.shown);
            EXPECT_EQ(Combo_Entries(dialog.m_combo_sample_rate), STANDARD_RATES);
            Button_Click(&dialog, wxID_OK);
        });
        EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RIFF);
        EXPECT_EQ(m_file.m_info.subformat, 1);
        EXPECT_EQ(m_file.m_info.sample_rate, wxAtoi(c.shown)) << c.rate;
    }
}

// An unusable rate paints the field and keeps the dialog open on "Ok"; a typed rate
// that no list choice read reaches the file.
TEST_F(DialogFilePropertiesTest, TypedRateIsCheckedAndApplied)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        wxComboBox *rate = dialog.m_combo_sample_rate;
        for (const char *bad : {"0", "abc", "2147483648", "22050 ", ""})
        {
            Combo_Type(rate, bad);
            EXPECT_EQ(rate->GetBackgroundColour(), dialog.m_colour_invalid) << bad;
            EXPECT_FALSE(dialog.m_is_valid) << bad;
            Button_Click(&dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal()) << bad;
        }
        Combo_Type(rate, "22050");
        EXPECT_EQ(rate->GetBackgroundColour(), dialog.m_colour_valid);
        EXPECT_TRUE(dialog.m_is_valid);
        Button_Click(&dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_EQ(m_file.m_info.sample_rate, 22050u);
}

// Cancel leaves the file as it was, whatever was changed.
TEST_F(DialogFilePropertiesTest, CancelChangesNothing)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        Combo_Type(dialog.m_combo_sample_rate, "8000");
        Choice_Select(dialog.m_choice_bits_per_sample, 0);
        Choice_Select(dialog.m_choice_format, 0);
        Button_Click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(m_file.m_info.sample_rate, 44100u);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 16u);
}

// A refill of the lists brings the bits back to the file's own value.
TEST_F(DialogFilePropertiesTest, SubformatChangeSelectsTheFilesBitsAgain)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        Choice_Select(dialog.m_choice_bits_per_sample, 3);
        EXPECT_EQ(dialog.m_bits_per_sample, 32u);
        Choice_Select(dialog.m_choice_subformat, 1);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "16");
        EXPECT_EQ(dialog.m_bits_per_sample, 16u);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.subformat, 2);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 16u);
}

// A rate left invalid does not block "Ok" for good once a type change refills the
// field: the dialog judges the field as the refill left it.
TEST_F(DialogFilePropertiesTest, RefillJudgesTheRateFieldAgain)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        Combo_Type(dialog.m_combo_sample_rate, "abc");
        EXPECT_FALSE(dialog.m_is_valid);
        Choice_Select(dialog.m_choice_format, 0); // raw: the field is empty and disabled
        EXPECT_TRUE(dialog.m_is_valid);
        Choice_Select(dialog.m_choice_format, 1); // RIFF again: the working rate comes back
        EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "44100");
        EXPECT_TRUE(dialog.m_is_valid);
        EXPECT_EQ(dialog.m_combo_sample_rate->GetBackgroundColour(), dialog.m_colour_valid);
        Button_Click(&dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(m_file.m_info.sample_rate, 44100u);
}

// Bits the catalogue does not list: a program error, and no bits selected.
TEST_F(DialogFilePropertiesTest, UnlistedBitsAreAProgramError)
{
    File_Set(FILE_FORMAT__RAW, 0, 12, 48000);
    MessageCapture messages;
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetSelection(), wxNOT_FOUND);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(messages.Entries(),
              (std::vector<MessageCapture::Entry>{
                  {MessageLevel::ProgramError, "DialogFileProperties::PopulateChoiceBox_BitsPerSample () :  file have "
                                               "12 bits per sample; no such value in list"}}));
    EXPECT_EQ(m_file.m_info.bits_per_sample, 12u);
}

// Float bits go with the float subformat: choosing either moves the other, and
// "Ok" writes a record that saves as float (or back as integer PCM).
TEST_F(DialogFilePropertiesTest, FloatBitsAndSubformatFollowEachOther)
{
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([](DialogFileProperties &dialog) {
        Choice_Select(dialog.m_choice_bits_per_sample, 4);
        EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "03 - IEEE float");
        Choice_Select(dialog.m_choice_bits_per_sample, 2);
        EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "01 - PCM 1");
        Choice_Select(dialog.m_choice_subformat, 2);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "32 float");
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.subformat, FILE_SUBFORMAT__FLOAT);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 32u);

    // A float file shows its float entry; an integer subformat takes the integer
    // entry of the same width; a raw type has no float entries.
    File_Set(FILE_FORMAT__RIFF, FILE_SUBFORMAT__FLOAT, 64, 48000);
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "03 - IEEE float");
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "64 float");
        Choice_Select(dialog.m_choice_subformat, 0);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "8");
        Choice_Select(dialog.m_choice_subformat, 2);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "64 float");
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.subformat, FILE_SUBFORMAT__FLOAT);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 64u);

    File_Set(FILE_FORMAT__RIFF, FILE_SUBFORMAT__FLOAT, 32, 48000);
    MessageCapture messages;
    Run([](DialogFileProperties &dialog) {
        Choice_Select(dialog.m_choice_format, 0);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "32");
        Choice_Select(dialog.m_choice_bits_per_sample, 2);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(messages.Entries().empty());
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 24u);
}

// An AIFF file lists its kinds as subformats, with the rates and bits of WAVE;
// float bits and the float kind follow each other as they do for WAVE.
TEST_F(DialogFilePropertiesTest, AiffFileShowsItsKinds)
{
    File_Set(FILE_FORMAT__AIFF, FILE_SUBFORMAT__AIFC_SOWT, 24, 44100);
    Run([](DialogFileProperties &dialog) {
        EXPECT_EQ(dialog.m_choice_format->GetStringSelection(), "AIFF");
        EXPECT_EQ(Choice_Entries(dialog.m_choice_subformat),
                  (std::vector<std::string>{"01 - AIFF", "02 - AIFF-C NONE", "03 - AIFF-C float", "04 - AIFF-C sowt"}));
        EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "04 - AIFF-C sowt");
        EXPECT_TRUE(dialog.m_choice_subformat->IsEnabled());
        EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "44100");
        EXPECT_EQ(Combo_Entries(dialog.m_combo_sample_rate), STANDARD_RATES);
        EXPECT_EQ(Choice_Entries(dialog.m_choice_bits_per_sample),
                  (std::vector<std::string>{"8", "16", "24", "32", "32 float", "64 float"}));
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "24");
        EXPECT_EQ(dialog.m_text_channel_layout->GetLabel(), "-");
        Choice_Select(dialog.m_choice_bits_per_sample, 5);
        EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), "03 - AIFF-C float");
        Choice_Select(dialog.m_choice_subformat, 0);
        EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), "24");
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__AIFF);
    EXPECT_EQ(m_file.m_info.subformat, FILE_SUBFORMAT__PCM);
    EXPECT_EQ(m_file.m_info.bits_per_sample, 24u);
    EXPECT_EQ(m_file.m_info.sample_rate, 44100u);
}

// Between WAVE and AIFF a float file stays float; an integer one takes the
// plain kind of the other type and keeps its width.
TEST_F(DialogFilePropertiesTest, WaveToAiffKeepsFloatsFloat)
{
    struct Case
    {
        int32_t subformat;
        uint16_t bits;
        const char *kind;
        const char *bits_shown;
    };
    for (const Case c : {Case{FILE_SUBFORMAT__FLOAT, 64, "03 - AIFF-C float", "64 float"},
                         Case{FILE_SUBFORMAT__PCM, 16, "01 - AIFF", "16"}})
    {
        SCOPED_TRACE(c.kind);
        File_Set(FILE_FORMAT__RIFF, c.subformat, c.bits, 48000);
        Run([&c](DialogFileProperties &dialog) {
            Choice_Select(dialog.m_choice_format, 2);
            EXPECT_EQ(dialog.m_choice_subformat->GetStringSelection(), c.kind);
            EXPECT_EQ(dialog.m_choice_bits_per_sample->GetStringSelection(), c.bits_shown);
            EXPECT_EQ(dialog.m_combo_sample_rate->GetValue(), "48000");
            Button_Click(&dialog, wxID_OK);
        });
        EXPECT_EQ(m_file.m_info.format, FILE_FORMAT__AIFF);
        EXPECT_EQ(m_file.m_info.subformat, c.subformat);
        EXPECT_EQ(m_file.m_info.bits_per_sample, c.bits);
    }
}

// A typed rate is decimal whatever zeros lead it ("044100" is not octal 18496 Hz);
// only "0x" makes it hexadecimal.
TEST_F(DialogFilePropertiesTest, LeadingZerosAreDecimal)
{
    struct Case
    {
        const char *typed;
        uint32_t rate;
    };
    for (const Case c : {Case{"044100", 44100}, Case{"010", 10}, Case{"08000", 8000}, Case{"0x5622", 22050}})
    {
        SCOPED_TRACE(c.typed);
        File_Set(FILE_FORMAT__RIFF, 1, 16, 48000);
        Run([&c](DialogFileProperties &dialog) {
            Combo_Type(dialog.m_combo_sample_rate, c.typed);
            EXPECT_TRUE(dialog.m_is_valid);
            Button_Click(&dialog, wxID_OK);
            EXPECT_FALSE(dialog.IsModal());
        });
        EXPECT_EQ(m_file.m_info.sample_rate, c.rate);
    }
}

// An unusable rate says in its tooltip what the field takes, and "Ok" refused
// sounds the alert.
TEST_F(DialogFilePropertiesTest, AnUnusableRateSaysWhyAndOkSoundsTheAlert)
{
    AlertCount alerts;
    File_Set(FILE_FORMAT__RIFF, 1, 16, 44100);
    Run([&alerts](DialogFileProperties &dialog) {
        wxComboBox *rate = dialog.m_combo_sample_rate;
        int refused = 0;
        for (const char *bad : {"0", "abc", "2147483648", "-8000", ""})
        {
            SCOPED_TRACE(bad);
            Combo_Type(rate, bad);
            EXPECT_EQ(rate->GetToolTipText(), "a whole number from 1 to 2147483647 (hexadecimal after \"0x\")");
            Button_Click(&dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_EQ(alerts.m_played, ++refused);
        }
        Combo_Type(rate, "22050");
        EXPECT_EQ(rate->GetToolTipText(), "");
        Button_Click(&dialog, wxID_OK);
        EXPECT_EQ(alerts.m_played, refused);
    });
    EXPECT_EQ(m_file.m_info.sample_rate, 22050u);
}
