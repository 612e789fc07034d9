// The peer of the program's start-up benchmark: the least a Win32 program
// does to show a window of the main window's size, 1200 x 720 without a
// frame, centred, filled with the title bar's colour.
//
// With the argument "captions" it also scrolls three captions in the bottom
// bar as the program's caption buttons do (140 x 36 each at x = 160, 360 and
// 560, a 2-pixel step every 60 ms over the button's height, then a 3 s
// pause, all three together), painted the least a Win32 program can: one
// timer, the three rectangles invalidated, text drawn into an off-screen
// bitmap of the bar (made once) and copied. The program benchmark measures
// what this costs the process, the wineserver and the X server at rest: the
// floor under Wine for the program's caption animation.
#include <windows.h>

#include <cwchar>

namespace {

const COLORREF kTitleBar = RGB(0x25, 0x1F, 0x29);
const COLORREF kBottomBar = RGB(0xF8, 0xF8, 0xF8);
const int kWidth = 1200, kHeight = 720;
const int kBarTop = kHeight - 36, kCaptionHeight = 36, kCaptionWidth = 140, kStep = 2;
const int kCaptionLeft[] = {160, 360, 560};
const UINT kStepMs = 60, kPauseMs = 3000;
const UINT_PTR kTimer = 1;

struct Captions {
    bool on = false;
    bool scrolling = false;
    int offset = 0;
    int index = 0;
    // The bar's off-screen strip, made at the first paint and kept.
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
};
Captions g_captions;

void InvalidateCaptions(HWND hwnd)
{
    for (int left : kCaptionLeft) {
        RECT rc = {left, kBarTop, left + kCaptionWidth, kBarTop + kCaptionHeight};
        ::InvalidateRect(hwnd, &rc, FALSE);
    }
}

void OnTimer(HWND hwnd)
{
    if (!g_captions.scrolling) {
        g_captions.scrolling = true;
        g_captions.offset = 0;
        ::SetTimer(hwnd, kTimer, kStepMs, nullptr);
        return;
    }
    g_captions.offset += kStep;
    if (g_captions.offset >= kCaptionHeight) {
        g_captions.scrolling = false;
        g_captions.index = (g_captions.index + 1) % 3;
        g_captions.offset = 0;
        ::SetTimer(hwnd, kTimer, kPauseMs, nullptr);
    }
    InvalidateCaptions(hwnd);
}

void PaintCaptions(HDC dc, const RECT& dirty)
{
    RECT bar = {0, kBarTop, kWidth, kHeight};
    RECT part;
    if (!::IntersectRect(&part, &dirty, &bar)) return;
    if (!g_captions.memory) {
        g_captions.memory = ::CreateCompatibleDC(dc);
        g_captions.bitmap = ::CreateCompatibleBitmap(dc, kWidth, kCaptionHeight);
        ::SelectObject(g_captions.memory, g_captions.bitmap);
        ::SetViewportOrgEx(g_captions.memory, 0, -kBarTop, nullptr);
    }
    HDC memory = g_captions.memory;
    HBRUSH brush = ::CreateSolidBrush(kBottomBar);
    ::FillRect(memory, &part, brush);
    ::DeleteObject(brush);
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, RGB(0xFF, 0x00, 0x00));
    for (int i = 0; i < 3; ++i) {
        RECT button = {kCaptionLeft[i], kBarTop, kCaptionLeft[i] + kCaptionWidth, kBarTop + kCaptionHeight};
        ::IntersectClipRect(memory, button.left, button.top, button.right, button.bottom);
        wchar_t text[32];
        for (int line = 0; line < 2; ++line) {
            std::swprintf(text, 32, L"Caption %d", (g_captions.index + line + i) % 3 + 1);
            RECT at = button;
            ::OffsetRect(&at, 0, line * kCaptionHeight - g_captions.offset);
            ::DrawTextW(memory, text, -1, &at, DT_SINGLELINE | DT_VCENTER);
        }
        ::SelectClipRgn(memory, nullptr);
    }
    ::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, memory, part.left, part.top,
             SRCCOPY);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT fill = ps.rcPaint;
        if (g_captions.on && fill.bottom > kBarTop) fill.bottom = kBarTop;
        HBRUSH brush = ::CreateSolidBrush(kTitleBar);
        ::FillRect(dc, &fill, brush);
        ::DeleteObject(brush);
        if (g_captions.on) PaintCaptions(dc, ps.rcPaint);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kTimer) OnTimer(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    g_captions.on = commandLine != nullptr && std::wcsstr(commandLine, L"captions") != nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VornexMinimalWindow";
    ::RegisterClassW(&wc);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"Minimal", WS_POPUP | WS_VISIBLE, x, y, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    if (g_captions.on) ::SetTimer(hwnd, kTimer, kPauseMs, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (g_captions.memory) {
        ::DeleteDC(g_captions.memory);
        ::DeleteObject(g_captions.bitmap);
    }
    return 0;
}
