#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

TEST(App, StartsWithTheKelvoranFrame)
{
    EXPECT_EQ(wxTheApp->GetVendorName(), "wxWidgets");
    EXPECT_EQ(wxTheApp->GetAppName(), "Kelvoran");
    wxWindow *top = wxTheApp->GetTopWindow();
    ASSERT_NE(top, nullptr);
    auto *frame = dynamic_cast<wxFrame *>(top);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kelvoran");
    EXPECT_TRUE(frame->IsShown());
}
