// A window taller than the off-screen strip is painted in bands: what reaches
// the window is what one paint of the whole tree draws.
#include "ManagerWindow.h"
#include "ProbeControl.h"
#include "ui/controls/LabelUI.h"
#include "ui/images/GdiHandles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SkinUI;

namespace {

const int kWidth = 300;
const int kHeight = 420;

// The client area's pixels as 0x00RRGGBB, read through `paint`.
template <class Paint>
std::vector<DWORD> Pixels(Paint paint)
{
    Gdi::Dib32 dib;
    if (!dib.Create(kWidth, kHeight)) return {};
    Gdi::CreatedDC dc(::CreateCompatibleDC(nullptr));
    HGDIOBJ old = ::SelectObject(dc, dib.bitmap);
    paint(dc.Get());
    ::GdiFlush();
    std::vector<DWORD> pixels(dib.bits, dib.bits + kWidth * kHeight);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    ::SelectObject(dc, old);
    return pixels;
}

CLabelUI* Label(LPCTSTR attributes)
{
    auto* label = new CLabelUI;
    label->ApplyAttributeList(attributes);
    return label;
}

TEST(BandedPaint, AWindowTallerThanTheStripShowsWhatOnePaintOfTheTreeDraws)
{
    ManagerWindow window(kWidth, kHeight);
    auto* root = new ProbeContainer(nullptr, L"root", L"bkcolor=\"#FF203040\"");
    // Each crosses a band's edge (rows 128, 256 and 384): text, marked-up
    // text, a rounded border clipped to its corners, a container clipping
    // its child to its inset.
    root->Add(Label(L"float=\"true\" pos=\"8,112,292,146\" text=\"Banded text crossing\" textcolor=\"#FFFFFFFF\" "
                    L"bkcolor=\"#FF806040\""));
    root->Add(Label(L"float=\"true\" pos=\"8,240,292,270\" showhtml=\"true\" "
                    L"text=\"{b}bold{/b} and {c #FF00FF00}green{/c} words\" textcolor=\"#FFFFFFFF\""));
    root->Add(new ProbeControl(nullptr, L"round",
                               L"float=\"true\" pos=\"20,200,180,300\" bkcolor=\"#FFC0C000\" bordercolor=\"#FF00FFFF\" "
                               L"bordersize=\"2\" borderround=\"24,24\""));
    auto* framed = new ProbeContainer(nullptr, L"framed",
                                      L"float=\"true\" pos=\"150,360,290,410\" bkcolor=\"#FF404040\" inset=\"6,6,6,6\"");
    framed->Add(new ProbeControl(nullptr, L"inner", L"bkcolor=\"#FFFF00FF\""));
    root->Add(framed);
    window.Manager().AttachDialog(root);
    ::InvalidateRect(window.Handle(), nullptr, FALSE);
    window.PaintNow();

    const std::vector<DWORD> shown = Pixels([&](HDC dc) {
        HDC screen = ::GetDC(window.Handle());
        ::BitBlt(dc, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(window.Handle(), screen);
    });
    const std::vector<DWORD> whole = Pixels([&](HDC dc) {
        ::SendMessageW(window.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
    ASSERT_EQ(shown.size(), whole.size());
    ASSERT_FALSE(shown.empty());
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        if (shown[i] == whole[i]) continue;
        if (differing++ == 0) firstX = i % kWidth, firstY = i / kWidth;
    }
    EXPECT_EQ(0, differing) << "first at " << firstX << "," << firstY << std::hex << ": shown "
                            << (differing ? shown[firstY * kWidth + firstX] : 0) << ", one paint "
                            << (differing ? whole[firstY * kWidth + firstX] : 0);
    // The tree drew something in every band.
    EXPECT_EQ(0xC0C000u, whole[230 * kWidth + 100]);
    EXPECT_EQ(0xFF00FFu, whole[390 * kWidth + 200]);
}

}  // namespace
