// The paint manager's shared resources: fonts, image cache, default
// attribute lists, language strings, colours, window properties, groups.
// Each table is a part of its own (FontTable, DefaultFont, ImageCache,
// NamedStrings, ControlGroups); this file walks the parent chain over them.
#include "ui/paint/PaintManagerUI.h"

#include <commctrl.h>
#include <cwchar>

namespace SkinUI {

namespace {

int ScreenDpi()
{
    Gdi::WindowDC screen(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    // Falls back to kBaseDpi when no screen DC can be taken or the device reports a non-positive
    // density, so the unscale step never divides by a bad value.
    return dpi > 0 ? dpi : kBaseDpi;
}

bool IsBefore6()
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    // If the version query fails, the answer is false, so the face for version 6 and later is
    // chosen.
    if (!::GetVersionExW(&version)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return version.dwMajorVersion < 6;
}

}  // namespace

// Once per process (guarded by `prepared`), this picks the default face from the version check,
// sets up the common controls and loads msimg32.dll. Every construction then rebuilds the shared
// 100 % default font from the stock GUI font.
CPaintManagerUI::CPaintManagerUI()
{
    PaintProcessState& process = Process();
    if (!process.prepared) {
        // Exactly one of the two faces is written into the process state; later managers of the
        // process reuse it without asking the version again.
        std::wcscpy(process.defaultFace, IsBefore6() ? L"\u5B8B\u4F53" : L"\u5FAE\u8F6F\u96C5\u9ED1");
        process.prepared = true;
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        ::LoadLibraryW(L"msimg32.dll");
    }

    // Every window builds the shared default font from the stock GUI font
    // with the chosen face. The same font as the current one is kept as it
    // is; another one replaces it, and windows alive now keep the old one
    // valid (DefaultFont).
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    std::wcsncpy(lf.lfFaceName, process.defaultFace, LF_FACESIZE - 1);
    lf.lfCharSet = DEFAULT_CHARSET;
    // The stock font is made for the screen's density when the system
    // starts; the shared font is the 100 % one, which each window scales to
    // its own density.
    lf.lfHeight = UnscaleForDpi(lf.lfHeight, ScreenDpi());
    if (DefaultFont::IsCurrent(lf)) return;
    HFONT font = ::CreateFontIndirectW(&lf);
    if (font == nullptr) return;
    // A negative lfHeight is the character height, so its negation is the positive 100 % size that
    // Replace takes; bold means a weight of FW_BOLD or heavier.
    DefaultFont::Replace(font, lf.lfFaceName, -lf.lfHeight, lf.lfWeight >= FW_BOLD, lf.lfUnderline != 0,
                         lf.lfItalic != 0);
}

// Hands out the process-wide array itself, so callers see managers join and leave it.
CStdPtrArray* CPaintManagerUI::GetPaintManagers() { return &Process().managers; }

PaintProcessState& CPaintManagerUI::Process() { return PaintProcessState::Current(); }

void CPaintManagerUI::ReloadSkin()
{
    const CStdPtrArray& managers = Process().managers;
    // Each manager reloads its own cache; a parent's images are reloaded by that parent's own pass
    // through the same list.
    for (int i = 0; i < managers.GetSize(); ++i) static_cast<CPaintManagerUI*>(managers.GetAt(i))->ReloadAllImages();
}

// ---- window properties ----------------------------------------------------

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    // The size is stored at 100 %, and GetInitSize scales it. The window is resized only when it
    // exists and no root is attached yet; after attaching, the layout owns its size.
    m_szInitWindowSize = CUiSize(cx, cy);
    const SIZE size = GetInitSize();
    if (!m_pRoot && m_hWndPaint)
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CPaintManagerUI::SetSizeBox(const RECT& rcSizeBox)
{
    m_rcSizeBox = rcSizeBox;
    // The scaled copy is kept because GetSizeBox hands out a reference; SetDpi must refresh it the
    // same way.
    m_rcSizeBoxScaled = ScaleValue(m_rcSizeBox);
}

void CPaintManagerUI::SetCaptionRect(const RECT& rcCaption)
{
    m_rcCaption = rcCaption;
    m_rcCaptionScaled = ScaleValue(m_rcCaption);
}

void CPaintManagerUI::SetTransparent(int nOpacity)
{
    // The stored opacity is clamped to a byte: 300 keeps 255, and -5 keeps 0.
    m_nOpacity = nOpacity < 0 ? 0 : (nOpacity > 255 ? 255 : nOpacity);
    if (!m_hWndPaint) return;
    typedef BOOL(WINAPI * SetLayeredFn)(HWND, COLORREF, BYTE, DWORD);
    // The entry point is resolved once per process. If user32 lacks it, only m_nOpacity changes
    // and the window style is left alone.
    static SetLayeredFn setLayered = reinterpret_cast<SetLayeredFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
    if (!setLayered) return;
    LONG exStyle = ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE);
    if (nOpacity >= 0 && nOpacity <= 255) {
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        setLayered(m_hWndPaint, 0, static_cast<BYTE>(nOpacity), LWA_ALPHA);
    } else {
        ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
    }
}

void CPaintManagerUI::SetShadowImage(LPCTSTR pStrImage)
{
    CUiString image(pStrImage);
    // At most 260 characters are kept; a 300-character path keeps only its first 260.
    m_sShadowImage = image.GetLength() > 260 ? image.Left(260) : image;
}

// ---- colours --------------------------------------------------------------

CPaintManagerUI* CPaintManagerUI::TopmostResourceManager()
{
    // Follows parent links to the end of the chain. UseParentResource refuses cycles, so the walk
    // ends.
    CPaintManagerUI* pm = this;
    while (pm->m_pParentResourcePM) pm = pm->m_pParentResourcePM;
    return pm;
}

const CPaintManagerUI* CPaintManagerUI::TopmostResourceManager() const
{
    return const_cast<CPaintManagerUI*>(this)->TopmostResourceManager();
}

// These getters read the topmost manager's colours, so a value set on a manager that has a parent
// is not what its own getters answer.
DWORD CPaintManagerUI::GetDefaultDisabledColor() const { return TopmostResourceManager()->m_dwDefaultDisabledColor; }
DWORD CPaintManagerUI::GetDefaultFontColor() const { return TopmostResourceManager()->m_dwDefaultFontColor; }
DWORD CPaintManagerUI::GetDefaultLinkFontColor() const { return TopmostResourceManager()->m_dwDefaultLinkFontColor; }
DWORD CPaintManagerUI::GetDefaultLinkHoverFontColor() const
{
    return TopmostResourceManager()->m_dwDefaultLinkHoverFontColor;
}
DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const
{
    return TopmostResourceManager()->m_dwDefaultSelectedBkColor;
}

void CPaintManagerUI::SetHSL(bool, short H, short S, short L)
{
    PaintProcessState& process = Process();
    // Nothing is repainted when the values are unchanged. Otherwise hue is clamped to 0..360 and
    // saturation and lightness to 0..200, then every manager of the process repaints. The first
    // parameter is ignored.
    if (process.hue == H && process.saturation == S && process.lightness == L) return;
    process.hue = H < 0 ? 0 : (H > 360 ? 360 : H);
    process.saturation = S < 0 ? 0 : (S > 200 ? 200 : S);
    process.lightness = L < 0 ? 0 : (L > 200 ? 200 : L);
    for (int i = 0; i < process.managers.GetSize(); ++i)
        static_cast<CPaintManagerUI*>(process.managers.GetAt(i))->InvalidateRoot();
}

void CPaintManagerUI::GetHSL(short* H, short* S, short* L)
{
    const PaintProcessState& process = Process();
    // Any null out-pointer is skipped, so callers may ask for a single component.
    if (H) *H = process.hue;
    if (S) *S = process.saturation;
    if (L) *L = process.lightness;
}

// ---- fonts ----------------------------------------------------------------

TFontInfo* CPaintManagerUI::GetDefaultFontInfo()
{
    TFontInfo& info = DefaultFont::Info();
    // A tmHeight of 0 means the metrics were never measured. They are then measured on the topmost
    // manager's DC, and the copy scaled to this window's density is answered.
    if (info.tm.tmHeight == 0) FontTable::ComputeMetrics(info, TopmostResourceManager()->m_hDcPaint);
    return m_scaledDefaultFont.At(m_nDpi, m_hDcPaint);
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    // If the font cannot be created, the current default font stays in place. Otherwise its
    // metrics are measured at once when this manager already has a DC, or lazily by
    // GetDefaultFontInfo.
    HFONT font = FontTable::CreateFromStock(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (font == nullptr) return;
    DefaultFont::Replace(font, pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (m_hDcPaint) FontTable::ComputeMetrics(DefaultFont::Info(), m_hDcPaint);
}

DWORD CPaintManagerUI::GetCustomFontCount() const { return static_cast<DWORD>(m_fonts.Count()); }

HFONT CPaintManagerUI::AddFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    // Appends the font: its index is the current count.
    return m_fonts.InsertAt(m_fonts.Count(), pStrFontName, nSize, bBold, bUnderline, bItalic, m_hDcPaint, m_nDpi);
}

HFONT CPaintManagerUI::AddFontAt(int index, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_fonts.InsertAt(index, pStrFontName, nSize, bBold, bUnderline, bItalic, m_hDcPaint, m_nDpi);
}

HFONT CPaintManagerUI::GetFont(int index) { return GetFontInfo(index)->hFont; }

TFontInfo* CPaintManagerUI::GetFontInfo(int index)
{
    TFontInfo* info = m_fonts.At(index);
    // An index with no font of this manager answers the default font rather than null; parents are
    // not consulted by index.
    if (info == nullptr) return GetDefaultFontInfo();
    if (info->tm.tmHeight == 0) FontTable::ComputeMetrics(*info, m_hDcPaint);
    return info;
}

TFontInfo* CPaintManagerUI::FindFontInfo(LPCTSTR face, int size, bool bold, bool underline, bool italic) const
{
    // This manager is searched first, then each parent, so a font defined closer to the window
    // shadows an equal one higher up.
    for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM)
        if (TFontInfo* info = pm->m_fonts.Find(face, size, bold, underline, italic)) return info;
    return nullptr;
}

HFONT CPaintManagerUI::GetFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    TFontInfo* info = FindFontInfo(pStrFontName, nSize, bBold, bUnderline, bItalic);
    return info ? info->hFont : nullptr;
}

bool CPaintManagerUI::FindFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return FindFontInfo(pStrFontName, nSize, bBold, bUnderline, bItalic) != nullptr;
}

bool CPaintManagerUI::FindFont(HFONT hFont)
{
    for (CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM)
        if (pm->m_fonts.Find(hFont) != nullptr) return true;
    return false;
}

TFontInfo* CPaintManagerUI::GetFontInfo(HFONT hFont)
{
    for (CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM) {
        if (TFontInfo* info = pm->m_fonts.Find(hFont)) {
            // Metrics are measured with the DC of the manager that owns the font, not the asking
            // one.
            if (info->tm.tmHeight == 0) FontTable::ComputeMetrics(*info, pm->m_hDcPaint);
            return info;
        }
    }
    // An unknown handle answers the default font instead of null.
    return GetDefaultFontInfo();
}

// Unlike the lookups above, index queries see only this manager's own table.
int CPaintManagerUI::GetFontIndex(HFONT hFont) { return m_fonts.IndexOf(hFont); }

int CPaintManagerUI::GetFontIndex(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_fonts.IndexOf(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

bool CPaintManagerUI::RemoveFont(HFONT hFont) { return m_fonts.RemoveAt(m_fonts.IndexOf(hFont)); }

bool CPaintManagerUI::RemoveFontAt(int index) { return m_fonts.RemoveAt(index); }

void CPaintManagerUI::RemoveAllFonts() { m_fonts.Clear(); }

// ---- images ---------------------------------------------------------------

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap)
{
    // Only cached images are searched along the chain; nothing is loaded here.
    for (CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM)
        if (TImageInfo* image = pm->m_images.Find(bitmap)) return image;
    return nullptr;
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap, LPCTSTR type, DWORD mask)
{
    // Only this manager's own cache is checked before loading, so an image cached by a parent is
    // loaded again into this cache.
    if (TImageInfo* image = m_images.Find(bitmap)) return image;
    return AddImage(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::GetImageForDpi(LPCTSTR bitmap, LPCTSTR type, DWORD mask)
{
    const TImageInfo* base = GetImageEx(bitmap, type, mask);
    // At 96 DPI, or when the base cannot be loaded, no scaled copy is asked for.
    if (base == nullptr || m_nDpi == kBaseDpi) return base;
    const TImageInfo* scaled = m_images.Scaled(bitmap, type, mask, *base, m_nDpi);
    // A failed scaled copy falls back to the 100 % image, which then draws at its unscaled pixel
    // size.
    return scaled != nullptr ? scaled : base;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, LPCTSTR type, DWORD mask)
{
    return m_images.Load(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha)
{
    return m_images.Adopt(bitmap, hBitmap, iWidth, iHeight, bAlpha);
}

bool CPaintManagerUI::RemoveImage(LPCTSTR bitmap)
{
    // The image may live in a parent's cache; remove it from the owner.
    for (CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM)
        if (pm->m_images.Find(bitmap) != nullptr) return pm->m_images.Remove(bitmap);
    return false;
}

void CPaintManagerUI::RemoveAllImages() { m_images.Clear(); }

void CPaintManagerUI::ReloadAllImages()
{
    // The window repaints only when the cache reports that something was reloaded.
    if (m_images.ReloadAll()) InvalidateRoot();
}

// ---- default attribute lists ------------------------------------------------

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList)
{
    m_defaultAttributes.Add(pStrControlName, pStrControlAttrList);
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const
{
    // Lookups walk the chain with the nearest definition winning, while adding and removing touch
    // only this manager's own list.
    for (const CPaintManagerUI* pm = this; pm; pm = pm->m_pParentResourcePM)
        if (LPCTSTR list = pm->m_defaultAttributes.Find(pStrControlName)) return list;
    return nullptr;
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCTSTR pStrControlName)
{
    return m_defaultAttributes.Remove(pStrControlName);
}

void CPaintManagerUI::RemoveAllDefaultAttributeList() { m_defaultAttributes.Clear(); }

// ---- language strings -------------------------------------------------------

NamedStrings& CPaintManagerUI::LanguageStrings() { return Process().languageStrings; }

void CPaintManagerUI::AddLanguageAttributeList(LPCTSTR pStrName, LPCTSTR pStrAttrList)
{
    LanguageStrings().Add(pStrName, pStrAttrList);
}

LPCTSTR CPaintManagerUI::GetLanguageAttributeList(LPCTSTR pStrName) { return LanguageStrings().Find(pStrName); }

bool CPaintManagerUI::RemoveLanguageAttributeList(LPCTSTR pStrName) { return LanguageStrings().Remove(pStrName); }

const CStdStringPtrMap& CPaintManagerUI::GetLanguagetAttribultes() { return LanguageStrings().Map(); }

void CPaintManagerUI::RemoveAllLanguageAttributeList() { LanguageStrings().Clear(); }

void CPaintManagerUI::ReLoadLanguage(STRINGorID xml)
{
    const CStdPtrArray& managers = Process().managers;
    if (managers.GetSize() == 0) return;
    // The first manager in Init order supplies the reader for the whole process, whatever window
    // asked.
    auto* first = static_cast<CPaintManagerUI*>(managers.GetAt(0));
    // Without a reader the strings in hand are better than none.
    if (first->m_languageReader == nullptr) return;
    // The strings are cleared before the reader runs, so only what this document defines remains;
    // every window then repaints to show it.
    RemoveAllLanguageAttributeList();
    first->m_languageReader->ReadLanguage(xml, *first);
    for (int i = 0; i < managers.GetSize(); ++i) static_cast<CPaintManagerUI*>(managers.GetAt(i))->InvalidateRoot();
}

// ---- groups -----------------------------------------------------------------

// AddOptionGroup and AddHotKeyGroup take the control's weak reference, so
// they live with the controls (ui/controls/dispatch/PaintManagerGroups.cpp).
CStdPtrArray* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) { return m_optionGroups.Find(pStrGroupName); }
// Removes only from this manager's own groups; groups of a parent are untouched.
void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl)
{
    m_optionGroups.Remove(pStrGroupName, pControl);
}
void CPaintManagerUI::RemoveAllOptionGroups() { m_optionGroups.Clear(); }

CStdPtrArray* CPaintManagerUI::GetHotKeyGroup(LPCTSTR pStrGroupName) { return m_hotKeyGroups.Find(pStrGroupName); }
void CPaintManagerUI::RemoveHotKeyGroup(LPCTSTR pStrGroupName, CControlUI* pControl)
{
    m_hotKeyGroups.Remove(pStrGroupName, pControl);
}
void CPaintManagerUI::RemoveAllHotKeyGroups() { m_hotKeyGroups.Clear(); }

// ---- resource sharing -------------------------------------------------------

bool CPaintManagerUI::UseParentResource(CPaintManagerUI* pm)
{
    // Fonts are looked up along the chain: what was found before may differ now.
    if (!pm) {
        // NoteChange is called only when a real link is dropped, since fonts found through the old
        // parent may now resolve differently.
        if (m_pParentResourcePM) FontTable::NoteChange();
        m_pParentResourcePM = nullptr;
        return true;
    }
    // The walk goes from the proposed parent upward, refusing if it reaches this manager. For
    // example, if A's parent is B, then B.UseParentResource(A) sees B on A's chain and answers
    // false, and pm == this is refused at the first step.
    for (CPaintManagerUI* p = pm; p; p = p->m_pParentResourcePM) {
        if (p == this) return false;
    }
    // Re-linking the same parent leaves font lookups as they were, so no change is noted.
    if (m_pParentResourcePM != pm) FontTable::NoteChange();
    m_pParentResourcePM = pm;
    return true;
}

}  // namespace SkinUI
