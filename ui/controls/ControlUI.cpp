/*
 * Base control of the framework: it holds a control's position, sizes, colours, images, border and
 * flags, and paints and hit-tests them. Every size is kept twice, the skin value in m_skin and a
 * copy scaled for m_nMetricsDpi; each setter stores both, and RescaleMetrics recomputes the copies
 * when the manager's density differs. Markup attributes reach the setters through a name table.
 * Size changes ask for layout through NeedUpdate or NeedParentUpdate, and appearance changes ask
 * for repaint through Invalidate, clipped to the ancestors and skipped inside a CoveredLayout that
 * has already invalidated the area. An animated background is driven by a manager timer, and a
 * "random" control is hit-tested against a region built from its background image.
 */
#include "ui/controls/ControlUI.h"

#include "ui/controls/AttributeTable.h"
#include "ui/base/AttributeValue.h"
#include "ui/base/DpiScale.h"
#include "ui/base/UiRect.h"
#include "ui/images/GdiHandles.h"
#include "ui/images/DensityGif.h"
#include "ui/images/GifHandler.h"
#include "ui/render/PaintScratch.h"
#include "ui/render/RenderEngine.h"

#include <cstring>
#include <cwctype>
#include <vector>

namespace SkinUI {

namespace {

// The paint-manager timer that advances an animated background.
const UINT kGifTimerId = 1;

// Only the last three characters are compared, ignoring case, so "a.GIF" matches.
bool EndsWithGif(const CUiString& s)
{
    const int n = s.GetLength();
    if (n < 3) return false;
    return std::towlower(s[n - 3]) == L'g' && std::towlower(s[n - 2]) == L'i' && std::towlower(s[n - 1]) == L'f';
}

// The x of pos is its left value, or its right value when left is negative, which anchors the
// control to the parent's far edge; pos="-50,0,-10,20" gives x = -10 and width (-10) - (-50) = 40.
void ApplyPos(CControlUI& c, LPCTSTR v)
{
    const RECT rc = AttributeValue::ParseRect(v);
    SIZE xy = {rc.left >= 0 ? rc.left : rc.right, rc.top >= 0 ? rc.top : rc.bottom};
    c.SetFixedXY(xy);
    // The setters ignore negative sizes (pos="272,0,0,0" sets only x).
    const long long width = static_cast<long long>(rc.right) - rc.left;
    const long long height = static_cast<long long>(rc.bottom) - rc.top;
    // The differences are taken in 64 bits, so extreme values such as a left of INT_MIN cannot
    // overflow, and a result above INT_MAX is skipped rather than cut.
    if (width >= 0 && width <= 0x7FFFFFFF) c.SetFixedWidth(static_cast<int>(width));
    if (height >= 0 && height <= 0x7FFFFFFF) c.SetFixedHeight(static_cast<int>(height));
}

// A single number sets the overall size and clears the per-side sizes, since PaintBorder draws
// per-side lines in preference to the overall rectangle; without the clearing, bordersize="2"
// after "1,0,0,0" would still draw only the left edge. A list with commas sets the sides and
// leaves the overall size as it was.
void ApplyBorderSize(CControlUI& c, LPCTSTR v)
{
    if (std::wcschr(v, L',') == nullptr) {
        c.SetBorderSize(AttributeValue::ParseInt(v));
        RECT none = {0, 0, 0, 0};
        c.SetBorderSize(none);
    } else {
        c.SetBorderSize(AttributeValue::ParseRect(v));
    }
}

// Maps each markup attribute name to the setter it calls; "bkcolor" and "bkcolor1" both set the
// first background colour, and "shortcut" takes only the value's first character.
const AttributeEntry<CControlUI> kControlAttributes[] = {
    {L"pos", ApplyPos},
    {L"relativepos",
     [](CControlUI& c, LPCTSTR v) {
         const RECT rc = AttributeValue::ParseRect(v);
         c.SetRelativePos(SIZE{rc.left, rc.top}, SIZE{rc.right, rc.bottom});
     }},
    {L"padding", [](CControlUI& c, LPCTSTR v) { c.SetPadding(AttributeValue::ParseRect(v)); }},
    {L"bkcolor", [](CControlUI& c, LPCTSTR v) { c.SetBkColor(AttributeValue::ParseColor(v)); }},
    {L"bkcolor1", [](CControlUI& c, LPCTSTR v) { c.SetBkColor(AttributeValue::ParseColor(v)); }},
    {L"bkcolor2", [](CControlUI& c, LPCTSTR v) { c.SetBkColor2(AttributeValue::ParseColor(v)); }},
    {L"bkcolor3", [](CControlUI& c, LPCTSTR v) { c.SetBkColor3(AttributeValue::ParseColor(v)); }},
    {L"bordercolor", [](CControlUI& c, LPCTSTR v) { c.SetBorderColor(AttributeValue::ParseColor(v)); }},
    {L"focusbordercolor", [](CControlUI& c, LPCTSTR v) { c.SetFocusBorderColor(AttributeValue::ParseColor(v)); }},
    {L"colorhsl", [](CControlUI& c, LPCTSTR v) { c.SetColorHSL(AttributeValue::ParseBool(v)); }},
    {L"bordersize", ApplyBorderSize},
    {L"leftbordersize", [](CControlUI& c, LPCTSTR v) { c.SetLeftBorderSize(AttributeValue::ParseInt(v)); }},
    {L"topbordersize", [](CControlUI& c, LPCTSTR v) { c.SetTopBorderSize(AttributeValue::ParseInt(v)); }},
    {L"rightbordersize", [](CControlUI& c, LPCTSTR v) { c.SetRightBorderSize(AttributeValue::ParseInt(v)); }},
    {L"bottombordersize", [](CControlUI& c, LPCTSTR v) { c.SetBottomBorderSize(AttributeValue::ParseInt(v)); }},
    {L"borderstyle", [](CControlUI& c, LPCTSTR v) { c.SetBorderStyle(AttributeValue::ParseInt(v)); }},
    {L"borderround", [](CControlUI& c, LPCTSTR v) { c.SetBorderRound(AttributeValue::ParseSize(v)); }},
    {L"bkimage", [](CControlUI& c, LPCTSTR v) { c.SetBkImage(v); }},
    {L"foreimage", [](CControlUI& c, LPCTSTR v) { c.SetForeImage(v); }},
    {L"width", [](CControlUI& c, LPCTSTR v) { c.SetFixedWidth(AttributeValue::ParseInt(v)); }},
    {L"height", [](CControlUI& c, LPCTSTR v) { c.SetFixedHeight(AttributeValue::ParseInt(v)); }},
    {L"minwidth", [](CControlUI& c, LPCTSTR v) { c.SetMinWidth(AttributeValue::ParseInt(v)); }},
    {L"minheight", [](CControlUI& c, LPCTSTR v) { c.SetMinHeight(AttributeValue::ParseInt(v)); }},
    {L"maxwidth", [](CControlUI& c, LPCTSTR v) { c.SetMaxWidth(AttributeValue::ParseInt(v)); }},
    {L"maxheight", [](CControlUI& c, LPCTSTR v) { c.SetMaxHeight(AttributeValue::ParseInt(v)); }},
    {L"name", [](CControlUI& c, LPCTSTR v) { c.SetName(v); }},
    {L"text", [](CControlUI& c, LPCTSTR v) { c.SetText(v); }},
    {L"tooltip", [](CControlUI& c, LPCTSTR v) { c.SetToolTip(v); }},
    {L"userdata", [](CControlUI& c, LPCTSTR v) { c.SetUserData(v); }},
    {L"enabled", [](CControlUI& c, LPCTSTR v) { c.SetEnabled(AttributeValue::ParseBool(v)); }},
    {L"mouse", [](CControlUI& c, LPCTSTR v) { c.SetMouseEnabled(AttributeValue::ParseBool(v)); }},
    {L"keyboard", [](CControlUI& c, LPCTSTR v) { c.SetKeyboardEnabled(AttributeValue::ParseBool(v)); }},
    {L"visible", [](CControlUI& c, LPCTSTR v) { c.SetVisible(AttributeValue::ParseBool(v)); }},
    {L"float", [](CControlUI& c, LPCTSTR v) { c.SetFloat(AttributeValue::ParseBool(v)); }},
    {L"shortcut", [](CControlUI& c, LPCTSTR v) { c.SetShortcut(v[0]); }},
    {L"menu", [](CControlUI& c, LPCTSTR v) { c.SetContextMenuUsed(AttributeValue::ParseBool(v)); }},
    {L"virtualwnd", [](CControlUI& c, LPCTSTR v) { c.SetVirtualWnd(v); }},
    {L"random", [](CControlUI& c, LPCTSTR v) { c.SetRandom(AttributeValue::ParseBool(v)); }},
    {L"default",
     [](CControlUI& c, LPCTSTR v) {
         // The value names a tag whose default attribute list is applied; with no manager attached
         // there is nothing to look it up in, so nothing happens.
         CPaintManagerUI* manager = c.GetManager();
         if (manager) c.ApplyAttributeList(manager->GetDefaultAttributeList(v));
     }},
};

}  // namespace

CControlUI::CControlUI() = default;

// Region and animation go first, while the manager that owns the animation timer is still known;
// OnDestroy still sees a whole control, and only then is the anchor retired and the manager handed
// the pointer.
CControlUI::~CControlUI()
{
    ReleaseRegion();
    ReleaseGif();
    if (OnDestroy) OnDestroy(this);
    // From here on every reference to this control reads as null: the
    // manager's hover, click, focus, timers, groups, post-paint list and
    // notification senders forget it by themselves.
    m_lifeAnchor.Retire();
    if (m_pManager) m_pManager->ReapObjects(this);
}

// Does nothing once the destructor has retired the anchor.
void CControlUI::DropWeakRefs()
{
    if (!m_lifeAnchor.IsRetired()) m_lifeAnchor.Invalidate();
}

CUiString CControlUI::GetName() const { return m_sName; }
void CControlUI::SetName(LPCTSTR pstrName) { m_sName = pstrName; }
LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

// Answers only "Control"; a null name gives null.
LPVOID CControlUI::GetInterface(LPCTSTR pstrName)
{
    if (pstrName && std::wcscmp(pstrName, L"Control") == 0) return this;
    return nullptr;
}

UINT CControlUI::GetControlFlags() const { return 0; }
bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }
CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }

// ControlJoined is called on every attach to a non-null manager, and the metrics are rescaled only
// when the manager's density differs from the one they were scaled for.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    m_pManager = pManager;
    if (pManager != nullptr) pManager->ControlJoined();
    // The density stays when the manager goes (the builder lets go of a
    // control between its attributes and its attachment).
    if (pManager != nullptr && pManager->GetDpi() != m_nMetricsDpi) RescaleMetrics();
    m_pParent = pParent;
    // Init runs only when asked for and the control has a parent, so the builder's attach with a
    // null parent and false never starts it.
    if (bInit && m_pParent) Init();
}

CControlUI* CControlUI::GetParent() const { return m_pParent; }
CUiString CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(LPCTSTR pstrText)
{
    // A null text counts as empty, and unchanged text neither stores nor repaints.
    if (m_sText == (pstrText ? pstrText : L"")) return;
    m_sText = pstrText;
    Invalidate();
}

const RECT& CControlUI::GetPos() const { return m_rcItem; }

// Intersects rc with each ancestor's rectangle up to the root: a child at 0,0,100,100 inside a
// parent at 50,50,200,200 becomes 50,50,100,100. False means nothing of it shows.
bool CControlUI::ClipToAncestors(RECT& rc) const
{
    for (CControlUI* parent = m_pParent; parent; parent = parent->GetParent()) {
        if (!::IntersectRect(&rc, &rc, &parent->GetPos())) return false;
    }
    return true;
}

void CControlUI::SetPos(RECT rc)
{
    // An inverted rectangle collapses to zero width or height instead of being stored inverted.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;

    // Old and new rectangles are both repainted so the vacated area clears; on first placement the
    // old one is empty, so only the new one is used.
    CUiRect invalidate = ::IsRectEmpty(&m_rcItem) ? rc : m_rcItem;
    // The hit region of a "random" control is in window coordinates.
    if (m_hRgn && (rc.left != m_rcItem.left || rc.top != m_rcItem.top)) m_bRegionStale = true;
    m_rcItem = rc;
    // Without a manager the position is only stored; no callback, layout or repaint follows.
    if (!m_pManager) return;

    // The flag keeps an OnSize handler that sets the position again from calling OnSize once more.
    if (!m_bSetPos) {
        m_bSetPos = true;
        if (OnSize) OnSize(this);
        m_bSetPos = false;
    }

    // A floating control's fixed offset and size are rewritten from where it actually landed,
    // keeping the sign of the anchor: with the parent's right at 300 and the control's at 280, a
    // negative cx becomes -20.
    if (m_bFloat && m_pParent) {
        const RECT& parent = m_pParent->GetPos();
        m_cXY.cx = m_cXY.cx >= 0 ? m_rcItem.left - parent.left : m_rcItem.right - parent.right;
        m_cXY.cy = m_cXY.cy >= 0 ? m_rcItem.top - parent.top : m_rcItem.bottom - parent.bottom;
        m_cxyFixed.cx = m_rcItem.right - m_rcItem.left;
        m_cxyFixed.cy = m_rcItem.bottom - m_rcItem.top;
    }

    m_bUpdateNeeded = false;
    invalidate.Join(m_rcItem);
    if (!ClipToAncestors(invalidate)) return;
    // An enclosing container that already invalidated a rectangle holding this one makes a second
    // invalidation pointless.
    if (CoveredLayout::Covers(m_pManager, invalidate)) return;
    m_pManager->Invalidate(invalidate);
}

const CControlUI::CoveredLayout* CControlUI::CoveredLayout::s_innermost = nullptr;

// The cover is pushed only when the container has a manager and shows through its ancestors;
// otherwise the previous cover stays innermost.
CControlUI::CoveredLayout::CoveredLayout(const CControlUI& container)
    : m_manager(container.m_pManager), m_rect(container.m_rcItem), m_previous(s_innermost)
{
    // The container has just invalidated its rectangle as far as its
    // ancestors show it; nothing outside that can be covered.
    if (!m_manager || !container.ClipToAncestors(m_rect)) return;
    s_innermost = this;
}

CControlUI::CoveredLayout::~CoveredLayout()
{
    // Popped only when it is the innermost, so a cover that ends out of turn leaves the chain as
    // it is.
    if (s_innermost == this) s_innermost = m_previous;
}

// Only the innermost cover is checked, and only for the same manager and full containment: with a
// cover of 0,0,400,300, a rectangle 10,10,50,50 is covered and 390,10,410,50 is not.
bool CControlUI::CoveredLayout::Covers(const CPaintManagerUI* manager, const RECT& rc)
{
    const CoveredLayout* cover = s_innermost;
    return cover && cover->m_manager == manager && rc.left >= cover->m_rect.left && rc.top >= cover->m_rect.top &&
           rc.right <= cover->m_rect.right && rc.bottom <= cover->m_rect.bottom;
}

int CControlUI::GetWidth() const { return m_rcItem.right - m_rcItem.left; }
int CControlUI::GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
int CControlUI::GetX() const { return m_rcItem.left; }
int CControlUI::GetY() const { return m_rcItem.top; }
RECT CControlUI::GetPadding() const { return m_rcPadding; }

// Scaling uses the density the control's metrics were last made for, which can differ from the
// manager's until RescaleMetrics runs.
int CControlUI::Scaled(int value) const { return ScaleForDpi(value, m_nMetricsDpi); }

RECT CControlUI::Scaled(const RECT& rc) const { return ScaleForDpi(rc, m_nMetricsDpi); }

SIZE CControlUI::Scaled(const SIZE& sz) const { return ScaleForDpi(sz, m_nMetricsDpi); }

// Recomputes every scaled metric from the stored skin values, so repeated rescaling never
// compounds rounding; colours and border style are not scaled.
void CControlUI::RescaleMetrics()
{
    const int oldDpi = m_nMetricsDpi;
    // Without a manager the density stays as it was and the metrics are rebuilt for it.
    if (m_pManager != nullptr) m_nMetricsDpi = m_pManager->GetDpi();
    // An animation's frames were made for the old density; the next paint
    // loads them for the new one.
    if (m_nMetricsDpi != oldDpi) ReleaseGif();
    m_rcPadding = Scaled(m_skin.padding);
    m_cXY = Scaled(m_skin.xy);
    m_cxyFixed = Scaled(m_skin.fixed);
    m_cxyMin = Scaled(m_skin.min);
    m_cxyMax = Scaled(m_skin.max);
    m_nBorderSize = Scaled(m_skin.borderSize);
    m_rcBorderSize = Scaled(m_skin.borderSizes);
    m_cxyBorderRound = Scaled(m_skin.borderRound);
    // The hit region of a "random" control was cut at the old size.
    if (m_hRgn) m_bRegionStale = true;
}

// Padding is spacing the parent lays out, so the parent's layout is asked for.
void CControlUI::SetPadding(RECT rcPadding)
{
    m_skin.padding = rcPadding;
    m_rcPadding = Scaled(rcPadding);
    NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const { return m_cXY; }

// A floating control places itself, so only it needs layout; any other size change moves its
// siblings, so the parent's layout runs.
void CControlUI::AfterSizeChange()
{
    if (m_bFloat)
        NeedUpdate();
    else
        NeedParentUpdate();
}

void CControlUI::SetFixedXY(SIZE szXY)
{
    // A negative coordinate is meaningful here: it anchors to the far edge.
    m_skin.xy = szXY;
    m_cXY = Scaled(szXY);
    AfterSizeChange();
}

int CControlUI::GetFixedWidth() const { return m_cxyFixed.cx; }

// A negative width is ignored; an unchanged one is not checked for, so it still asks for layout.
void CControlUI::SetFixedWidth(int cx)
{
    if (cx < 0) return;
    m_skin.fixed.cx = cx;
    m_cxyFixed.cx = Scaled(cx);
    AfterSizeChange();
}

int CControlUI::GetFixedHeight() const { return m_cxyFixed.cy; }

void CControlUI::SetFixedHeight(int cy)
{
    if (cy < 0) return;
    m_skin.fixed.cy = cy;
    m_cxyFixed.cy = Scaled(cy);
    AfterSizeChange();
}

int CControlUI::GetMinWidth() const { return m_cxyMin.cx; }

void CControlUI::SetMinWidth(int cx)
{
    // The skin value is compared, so setting the same width again neither rescales nor asks for
    // layout.
    if (m_skin.min.cx == cx || cx < 0) return;
    m_skin.min.cx = cx;
    m_cxyMin.cx = Scaled(cx);
    AfterSizeChange();
}

int CControlUI::GetMaxWidth() const { return m_cxyMax.cx; }

void CControlUI::SetMaxWidth(int cx)
{
    if (m_skin.max.cx == cx || cx < 0) return;
    m_skin.max.cx = cx;
    m_cxyMax.cx = Scaled(cx);
    AfterSizeChange();
}

int CControlUI::GetMinHeight() const { return m_cxyMin.cy; }

void CControlUI::SetMinHeight(int cy)
{
    if (m_skin.min.cy == cy || cy < 0) return;
    m_skin.min.cy = cy;
    m_cxyMin.cy = Scaled(cy);
    AfterSizeChange();
}

int CControlUI::GetMaxHeight() const { return m_cxyMax.cy; }

void CControlUI::SetMaxHeight(int cy)
{
    if (m_skin.max.cy == cy || cy < 0) return;
    m_skin.max.cy = cy;
    m_cxyMax.cy = Scaled(cy);
    AfterSizeChange();
}

// The values are percentages kept for the layout that reads them; setting them asks for no layout.
void CControlUI::SetRelativePos(SIZE szMove, SIZE szZoom)
{
    m_tRelativePos.bRelative = true;
    m_tRelativePos.nMoveXPercent = szMove.cx;
    m_tRelativePos.nMoveYPercent = szMove.cy;
    m_tRelativePos.nZoomXPercent = szZoom.cx;
    m_tRelativePos.nZoomYPercent = szZoom.cy;
}

void CControlUI::SetRelativeParentSize(SIZE sz) { m_tRelativePos.szParent = sz; }
TRelativePosUI CControlUI::GetRelativePos() const { return m_tRelativePos; }
bool CControlUI::IsRelativePos() const { return m_tRelativePos.bRelative; }

CUiString CControlUI::GetToolTip() const { return m_sToolTip; }

// Each "<n>" marker becomes a line break: "a<n>b" becomes "a\r\nb".
void CControlUI::SetToolTip(LPCTSTR pstrText)
{
    CUiString text(pstrText);
    text.Replace(L"<n>", L"\r\n");
    m_sToolTip = text;
}

void CControlUI::SetToolTipWidth(int nWidth) { m_nTooltipWidth = nWidth; }
int CControlUI::GetToolTipWidth() const { return m_nTooltipWidth; }
TCHAR CControlUI::GetShortcut() const { return m_chShortcut; }
void CControlUI::SetShortcut(TCHAR ch) { m_chShortcut = ch; }
bool CControlUI::IsContextMenuUsed() const { return m_bMenuUsed; }
void CControlUI::SetContextMenuUsed(bool bMenuUsed) { m_bMenuUsed = bMenuUsed; }

void CControlUI::SetGifed(bool bGifed)
{
    // Makes the next paint of an animated background step to the next frame.
    m_bGifAdvance = bGifed;
    Invalidate();
}

const CUiString& CControlUI::GetUserData() const { return m_sUserData; }
void CControlUI::SetUserData(LPCTSTR pstrText) { m_sUserData = pstrText; }
UINT_PTR CControlUI::GetTag() const { return m_pTag; }
void CControlUI::SetTag(UINT_PTR pTag) { m_pTag = pTag; }
void CControlUI::SetUserValue(UINT uValue) { m_uUserValue = uValue; }
UINT CControlUI::GetUserValue() const { return m_uUserValue; }

// Shown only when neither the control itself nor its parent hides it.
bool CControlUI::IsVisible() const { return m_bVisible && m_bInternVisible; }

void CControlUI::SetVisible(bool bVisible)
{
    // Hiding stops the animation timer; the focused flag is cleared whichever way visibility goes,
    // and the manager's focus is dropped if it was on this control.
    if (m_bVisible == bVisible) return;
    if (!bVisible && m_pGifHandler) KillGifTimer();
    const bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    m_bFocused = false;
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    // Layout runs only when the shown state really changes: a control its parent already hides can
    // change its own flag without moving anything.
    if (IsVisible() != wasVisible) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible)
{
    // A control hidden with its parent (a page a tab layout does not show)
    // stops its animation as one hidden itself does: its frames would only
    // wake the window for nothing. The next paint once shown starts it again.
    if (!bVisible && m_pGifHandler) KillGifTimer();
    // No layout is asked for here.
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const { return m_bEnabled; }

void CControlUI::SetEnabled(bool bEnable)
{
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    Invalidate();
}

bool CControlUI::IsMouseEnabled() const { return m_bMouseEnabled; }
void CControlUI::SetMouseEnabled(bool bEnable) { m_bMouseEnabled = bEnable; }
bool CControlUI::IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
void CControlUI::SetKeyboardEnabled(bool bEnable) { m_bKeyboardEnabled = bEnable; }
bool CControlUI::IsFocused() const { return m_bFocused; }

void CControlUI::SetFocus()
{
    if (m_pManager) m_pManager->SetFocus(this);
}

bool CControlUI::IsFloat() const { return m_bFloat; }

void CControlUI::SetFloat(bool bFloat)
{
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

bool CControlUI::IsRandom() const { return m_bRandom; }
void CControlUI::SetRandom(bool bRandom) { m_bRandom = bRandom; }

// Controls filtered out by the visible or enabled flags return null; a hit test needs pData to
// point at a POINT and uses the cut region of a random control, else the rectangle. Proc decides
// the result for a control that passes; with no Proc the result is null.
CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags)
{
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible()) return nullptr;
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled()) return nullptr;
    if ((uFlags & UIFIND_HITTEST) != 0) {
        if (!m_bMouseEnabled || !pData) return nullptr;
        const POINT pt = *static_cast<const POINT*>(pData);
        if (m_bRandom && m_hRgn) {
            if (!::PtInRegion(m_hRgn, pt.x, pt.y)) return nullptr;
        } else if (!::PtInRect(&m_rcItem, pt)) {
            return nullptr;
        }
    }
    return Proc ? Proc(this, pData) : nullptr;
}

void CControlUI::Init()
{
    // The subclass's own setup runs before the OnInit callback.
    DoInit();
    if (OnInit) OnInit(this);
}

void CControlUI::DoInit() {}

void CControlUI::Event(TEventUI& event)
{
    // An OnEvent handler that returns false stops the event here.
    if (OnEvent(&event)) DoEvent(event);
}

// A control that takes no mouse input hands mouse events on to its MouseEventReceiver, or, with
// none, to the base handling that passes them to the parent. False means the caller handles the
// event itself.
bool CControlUI::PassMouseEventOn(TEventUI& event)
{
    if (IsMouseEnabled() || !IsMouseEvent(event.Type)) return false;
    if (CControlUI* receiver = MouseEventReceiver())
        receiver->DoEvent(event);
    else
        CControlUI::DoEvent(event);
    return true;
}

void CControlUI::DoEvent(TEventUI& event)
{
    // Handled cases return; everything else, including a context menu on a control that does not
    // use one, goes up to the parent.
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        return;
    case UIEVENT_TIMER:
        // The animation timer marks a frame advance and asks for an update; every timer, this one
        // included, is also reported as a "timer" notification.
        if (m_pGifHandler && event.wParam == kGifTimerId) {
            m_bGifAdvance = true;
            NeedUpdate();
        }
        if (m_pManager) m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case UIEVENT_CONTEXTMENU:
        if (IsContextMenuUsed()) {
            if (m_pManager) m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    if (m_pParent) m_pParent->DoEvent(event);
}

void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    ApplyAttributeFromTable(kControlAttributes, *this, pstrName, pstrValue);
}

// The base size ignores the space offered and is just the fixed size.
SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!m_bCanDraw) return;
    // m_rcPaint, the part of the control being repainted, is what the painting steps below draw
    // into; a control outside the repaint area draws nothing.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;

    // The drawing of a whole tree shares its window's scratch GDI objects.
    PaintScratch::Use scratch(m_pManager);
    // The round clip holds while roundClip lives, so every step below is drawn inside the rounded
    // corners; the border is drawn last, on top.
    CRenderClip roundClip;
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
        CRenderClip::GenerateRoundClip(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, roundClip);
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC)
{
    // A zero colour means no background. With a second colour the control gets one 16-step
    // gradient; with a third it is split at the middle into two 8-step gradients, first to second
    // colour then second to third: top 0 and bottom 101 give halves 0..50 and 50..101.
    if (m_dwBackColor == 0) return;
    if (m_dwBackColor2 == 0) {
        const DWORD color = GetAdjustColor(m_dwBackColor);
        // A translucent colour blends over the whole control so that partial
        // repaints do not stack blends of different areas.
        CRenderEngine::DrawColor(hDC, m_dwBackColor >= 0xFF000000 ? m_rcPaint : m_rcItem, color);
        return;
    }
    if (m_dwBackColor3 == 0) {
        CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true,
                                    16);
        return;
    }
    RECT upper = m_rcItem;
    upper.bottom = (m_rcItem.top + m_rcItem.bottom) / 2;
    RECT lower = m_rcItem;
    lower.top = upper.bottom;
    CRenderEngine::DrawGradient(hDC, upper, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true, 8);
    CRenderEngine::DrawGradient(hDC, lower, GetAdjustColor(m_dwBackColor2), GetAdjustColor(m_dwBackColor3), true, 8);
}

void CControlUI::PaintBkImage(HDC hDC)
{
    if (m_sBkImage.IsEmpty()) return;
    // The handler is loaded on first paint for the control's density; a file that fails to load
    // falls through to the static image path. With the animation drawn, the function returns
    // before the foreground image.
    if (EndsWithGif(m_sBkImage)) {
        if (!m_pGifHandler) m_pGifHandler = LoadGifForDpi(m_sBkImage, m_nMetricsDpi);
        if (m_pGifHandler) {
            tagTImageInfo* frame = nullptr;
            if (m_bGifAdvance) {
                m_bGifAdvance = false;
                frame = m_pGifHandler->GetNextFrameInfo();
            } else {
                frame = m_pGifHandler->GetCurrentFrameInfo();
            }
            if (!frame) return;
            const RECT source = {0, 0, frame->nX, frame->nY};
            const RECT corners = {0, 0, 0, 0};
            CRenderEngine::DrawImage(hDC, frame->hBitmap, m_rcItem, m_rcPaint, source, corners, frame->alphaChannel,
                                     255, false, false, false);
            // The timer is re-armed only when a frame's delay differs from the last one;
            // KillGifTimer resets the remembered delay to 0, so the first paint after a stop arms
            // it again.
            if (frame->delay != m_nGifDelay && m_pManager) {
                m_pManager->KillTimer(this, kGifTimerId);
                m_pManager->SetTimer(this, kGifTimerId, static_cast<UINT>(frame->delay));
                m_nGifDelay = frame->delay;
            }
            return;
        }
    }
    // The hit region is rebuilt lazily on paint; when the image gives no region, the whole control
    // rectangle is used.
    if (m_bRandom && m_bRegionStale) {
        // The image is drawn from the control's top-left corner, so its
        // region is placed there too (not at the corner of a partial repaint).
        HRGN region = GetRegion(m_sBkImage, 0, 0, m_rcItem.left, m_rcItem.top);
        m_hRgn.Reset(region ? region : ::CreateRectRgnIndirect(&m_rcItem));
        m_bRegionStale = false;
    }
    // An image that fails to draw is forgotten, so it is not tried again on every paint.
    if (!DrawImage(hDC, m_sBkImage)) m_sBkImage.Empty();

    // The foreground image is stretched over the whole control and blended with its own per-pixel
    // alpha and m_nForeAlpha.
    if (!m_sForeImage.IsEmpty() && m_pManager) {
        const TImageInfo* fore = m_pManager->GetImageEx(m_sForeImage, nullptr, 0);
        if (fore && fore->hBitmap) {
            // A bitmap can be selected into only one device context at a time, so the scratch
            // context lets go of any image it holds first.
            if (PaintScratch* scratch = PaintScratch::Current()) scratch->ReleaseImage();
            Gdi::MemoryDC memory(hDC);
            Gdi::Select selected(memory, fore->hBitmap);
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_nForeAlpha, AC_SRC_ALPHA};
            CRenderEngine::AlphaBlendCall(hDC, m_rcItem.left, m_rcItem.top, m_rcItem.right - m_rcItem.left,
                                          m_rcItem.bottom - m_rcItem.top, memory, 0, 0, fore->nX, fore->nY, blend);
        }
    }
}

void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

// Order of precedence: a rounded border, then a focus rectangle, then per-side lines, then the
// plain rectangle. Per-side lines always use the normal colour; a focused control with a focus
// colour and a size above 0 gets the focus rectangle even when sides are set.
void CControlUI::PaintBorder(HDC hDC)
{
    if (m_dwBorderColor == 0 && m_dwFocusBorderColor == 0) return;
    const bool focusColored = m_bFocused && m_dwFocusBorderColor != 0;
    if (m_nBorderSize > 0 && (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)) {
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_nBorderSize, m_cxyBorderRound.cx, m_cxyBorderRound.cy,
                                     GetAdjustColor(focusColored ? m_dwFocusBorderColor : m_dwBorderColor));
        return;
    }
    if (focusColored && m_nBorderSize > 0) {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(m_dwFocusBorderColor));
        return;
    }
    const RECT& sides = m_rcBorderSize;
    if (sides.left > 0 || sides.top > 0 || sides.right > 0 || sides.bottom > 0) {
        const DWORD color = GetAdjustColor(m_dwBorderColor);
        RECT line;
        // Each side is drawn along its edge as a line with that side's own width.
        if (sides.left > 0) {
            line = m_rcItem;
            line.right = line.left;
            CRenderEngine::DrawLine(hDC, line, sides.left, color, m_nBorderStyle);
        }
        if (sides.top > 0) {
            line = m_rcItem;
            line.bottom = line.top;
            CRenderEngine::DrawLine(hDC, line, sides.top, color, m_nBorderStyle);
        }
        if (sides.right > 0) {
            line = m_rcItem;
            line.left = line.right;
            CRenderEngine::DrawLine(hDC, line, sides.right, color, m_nBorderStyle);
        }
        if (sides.bottom > 0) {
            line = m_rcItem;
            line.top = line.bottom;
            CRenderEngine::DrawLine(hDC, line, sides.bottom, color, m_nBorderStyle);
        }
        return;
    }
    if (m_nBorderSize > 0) CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, GetAdjustColor(m_dwBorderColor));
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

// ---- colours ---------------------------------------------------------------

DWORD CControlUI::GetBkColor() const { return m_dwBackColor; }

void CControlUI::SetBkColor(DWORD dwBackColor)
{
    // An unchanged colour causes no repaint.
    if (m_dwBackColor == dwBackColor) return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

DWORD CControlUI::GetBkColor2() const { return m_dwBackColor2; }

void CControlUI::SetBkColor2(DWORD dwBackColor)
{
    if (m_dwBackColor2 == dwBackColor) return;
    m_dwBackColor2 = dwBackColor;
    Invalidate();
}

DWORD CControlUI::GetBkColor3() const { return m_dwBackColor3; }

void CControlUI::SetBkColor3(DWORD dwBackColor)
{
    if (m_dwBackColor3 == dwBackColor) return;
    m_dwBackColor3 = dwBackColor;
    Invalidate();
}

DWORD CControlUI::GetBorderColor() const { return m_dwBorderColor; }

void CControlUI::SetBorderColor(DWORD dwBorderColor)
{
    if (m_dwBorderColor == dwBorderColor) return;
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

DWORD CControlUI::GetFocusBorderColor() const { return m_dwFocusBorderColor; }

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor)
{
    if (m_dwFocusBorderColor == dwBorderColor) return;
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

bool CControlUI::IsColorHSL() const { return m_bColorHSL; }

void CControlUI::SetColorHSL(bool bColorHSL)
{
    if (m_bColorHSL == bColorHSL) return;
    m_bColorHSL = bColorHSL;
    Invalidate();
}

DWORD CControlUI::GetAdjustColor(DWORD dwColor) const
{
    // With HSL on, the colour is shifted by the hue, saturation and lightness the paint manager
    // holds for the whole process.
    if (!m_bColorHSL) return dwColor;
    short H, S, L;
    CPaintManagerUI::GetHSL(&H, &S, &L);
    return CRenderEngine::AdjustColor(dwColor, H, S, L);
}

// ---- images ----------------------------------------------------------------

LPCTSTR CControlUI::GetBkImage() const { return m_sBkImage; }

void CControlUI::SetBkImage(LPCTSTR pStrImage)
{
    // The animation and the hit region belonged to the old image, so both go, and the region is
    // marked to be rebuilt on the next paint.
    if (m_sBkImage == (pStrImage ? pStrImage : L"")) return;
    ReleaseGif();
    ReleaseRegion();
    m_sBkImage = pStrImage;
    m_bRegionStale = true;
    Invalidate();
}

LPCTSTR CControlUI::GetForeImage() const { return m_sForeImage; }

void CControlUI::SetForeImage(LPCTSTR pStrImage)
{
    // Unlike the background, the foreground is replaced and repainted even when unchanged.
    m_sForeImage = pStrImage;
    Invalidate();
}

BYTE CControlUI::GetForeAlpha() const { return m_nForeAlpha; }

void CControlUI::SetForeAlpha(BYTE alpha)
{
    m_nForeAlpha = alpha;
    Invalidate();
}

// Foreground and alpha are stored directly, so the change costs a single repaint after
// SetBkImage's own.
void CControlUI::SetImage(LPCTSTR pStrBkImage, LPCTSTR pStrForeImage, BYTE alpha)
{
    SetBkImage(pStrBkImage);
    m_sForeImage = pStrForeImage;
    m_nForeAlpha = alpha;
    Invalidate();
}

bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify)
{
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage, pStrModify);
}

// ---- border ----------------------------------------------------------------

int CControlUI::GetBorderSize() const { return m_nBorderSize; }

void CControlUI::SetBorderSize(int nSize)
{
    // The skin value is compared, so an equal size skips both rescaling and repaint.
    if (m_skin.borderSize == nSize) return;
    m_skin.borderSize = nSize;
    m_nBorderSize = Scaled(nSize);
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc)
{
    // Sets all four sides at once and leaves the overall size as it was.
    m_skin.borderSizes = rc;
    m_rcBorderSize = Scaled(rc);
    Invalidate();
}

int CControlUI::GetLeftBorderSize() const { return m_rcBorderSize.left; }

void CControlUI::SetLeftBorderSize(int nSize)
{
    m_skin.borderSizes.left = nSize;
    m_rcBorderSize.left = Scaled(nSize);
    Invalidate();
}

int CControlUI::GetTopBorderSize() const { return m_rcBorderSize.top; }

void CControlUI::SetTopBorderSize(int nSize)
{
    m_skin.borderSizes.top = nSize;
    m_rcBorderSize.top = Scaled(nSize);
    Invalidate();
}

int CControlUI::GetRightBorderSize() const { return m_rcBorderSize.right; }

void CControlUI::SetRightBorderSize(int nSize)
{
    m_skin.borderSizes.right = nSize;
    m_rcBorderSize.right = Scaled(nSize);
    Invalidate();
}

int CControlUI::GetBottomBorderSize() const { return m_rcBorderSize.bottom; }

void CControlUI::SetBottomBorderSize(int nSize)
{
    m_skin.borderSizes.bottom = nSize;
    m_rcBorderSize.bottom = Scaled(nSize);
    Invalidate();
}

int CControlUI::GetBorderStyle() const { return m_nBorderStyle; }

void CControlUI::SetBorderStyle(int nStyle)
{
    m_nBorderStyle = nStyle;
    Invalidate();
}

SIZE CControlUI::GetBorderRound() const { return m_cxyBorderRound; }

void CControlUI::SetBorderRound(SIZE cxyRound)
{
    // The rounding also shapes the clip DoPaint sets up, so it changes the whole control's
    // drawing, not only the border.
    m_skin.borderRound = cxyRound;
    m_cxyBorderRound = Scaled(cxyRound);
    Invalidate();
}

// ---- updating --------------------------------------------------------------

void CControlUI::Invalidate()
{
    // Hidden or detached controls repaint nothing, and neither does one fully clipped away by its
    // ancestors.
    if (!IsVisible() || !m_pManager) return;
    RECT rc = m_rcItem;
    if (!ClipToAncestors(rc)) return;
    m_pManager->Invalidate(rc);
}

bool CControlUI::IsUpdateNeeded() const { return m_bUpdateNeeded; }

void CControlUI::NeedUpdate()
{
    // A hidden control is not marked; once shown, SetVisible's parent update lays it out.
    if (!IsVisible()) return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate()
{
    // A child asks its parent for layout and repaint; a control with no parent marks itself. The
    // manager is told either way.
    if (m_pParent) {
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager) m_pManager->NeedUpdate();
}

// ---- misc ------------------------------------------------------------------

void CControlUI::SetVirtualWnd(LPCTSTR pstrValue)
{
    m_sVirtualWnd = pstrValue;
    // The manager learns that virtual windows are in use.
    if (m_pManager) m_pManager->UsedVirtualWnd(true);
}

CUiString CControlUI::GetVirtualWnd() const
{
    // The nearest ancestor with a virtual window name supplies it; with none the result is empty.
    if (!m_sVirtualWnd.IsEmpty()) return m_sVirtualWnd;
    if (m_pParent) return m_pParent->GetVirtualWnd();
    return CUiString();
}

CControlUI* CControlUI::ApplyAttributeList(LPCTSTR pstrList)
{
    AttributeValue::ListReader reader(pstrList);
    CUiString name, value;
    while (reader.Next(name, value)) SetAttribute(name, value);
    return this;
}

bool CControlUI::IsCanDraw() const { return m_bCanDraw; }
void CControlUI::SetCanDraw(bool bCanDraw) { m_bCanDraw = bCanDraw; }

// Copies the bitmap into a 32-bit DIB and, row by row, turns each run of non-transparent pixels
// into a one-pixel-high rectangle shifted by the offsets. The rectangles are made into regions in
// batches, ORed together into one region the caller owns. Failure gives null.
HRGN CControlUI::GetRegion(HBITMAP hBitmap, DWORD dwColor, DWORD dwTolerance, int xOffset, int yOffset)
{
    if (!hBitmap) return nullptr;
    BITMAP info = {};
    if (!::GetObject(hBitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
    const int width = info.bmWidth, height = info.bmHeight;

    // The image may be held by the scratch context of a paint in progress.
    if (PaintScratch* scratch = PaintScratch::Current()) scratch->ReleaseImage();
    Gdi::MemoryDC memory(nullptr);
    if (!memory) return nullptr;
    Gdi::Dib32 pixels;
    if (!pixels.Create(width, height)) return nullptr;
    {
        Gdi::MemoryDC source(nullptr);
        if (!source) return nullptr;
        Gdi::Select selectSource(source, hBitmap);
        Gdi::Select selectTarget(memory, pixels.bitmap);
        ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    }
    ::GdiFlush();

    // Per-channel transparent range [low, low + tolerance], limited to 255.
    BYTE low[3], high[3];
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = channel * 8;
        // Channel 0 is the lowest byte. With a channel value of 250 and tolerance 20, that channel
        // is transparent from 250 to 255, since the top is limited to 255.
        const int c = (dwColor >> shift) & 0xFF;
        const int t = (dwTolerance >> shift) & 0xFF;
        low[channel] = static_cast<BYTE>(c);
        high[channel] = static_cast<BYTE>(c + t > 255 ? 255 : c + t);
    }
    auto transparent = [&](DWORD px) {
        for (int channel = 0; channel < 3; ++channel) {
            const BYTE v = static_cast<BYTE>(px >> (channel * 8));
            if (v < low[channel] || v > high[channel]) return false;
        }
        return true;
    };

    // Rectangles go into a region every 2000, keeping the buffer for one call bounded; each batch
    // is ORed into the result.
    const size_t kBatch = 2000;
    std::vector<RECT> rects;
    rects.reserve(100);
    HRGN result = nullptr;
    auto flush = [&]() {
        if (rects.empty()) return;
        std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = static_cast<DWORD>(rects.size());
        data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
        // The bounding rectangle of the batch is the union of all its rectangles.
        RECT bound = rects[0];
        for (const RECT& r : rects) ::UnionRect(&bound, &bound, &r);
        data->rdh.rcBound = bound;
        std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
        Gdi::Region batch(::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
        rects.clear();
        if (!batch) return;
        if (!result) {
            result = batch.Release();
        } else {
            ::CombineRgn(result, result, batch, RGN_OR);
        }
    };

    for (int y = 0; y < height; ++y) {
        const DWORD* row = pixels.bits + static_cast<size_t>(y) * width;
        int x = 0;
        // A row of transparent, opaque, opaque, transparent, opaque pixels gives the runs [1,3)
        // and [4,5).
        while (x < width) {
            while (x < width && transparent(row[x])) ++x;
            const int start = x;
            while (x < width && !transparent(row[x])) ++x;
            if (x > start) {
                rects.push_back(RECT{xOffset + start, yOffset + y, xOffset + x, yOffset + y + 1});
                if (rects.size() >= kBatch) flush();
            }
        }
    }
    flush();
    // An image without a single opaque pixel is hit nowhere.
    if (!result) result = ::CreateRectRgn(0, 0, 0, 0);
    return result;
}

HRGN CControlUI::GetRegion(CUiString sImageName, DWORD dwColor, DWORD dwTolerance, int xOffset, int yOffset)
{
    // Null when there is no manager, no image name, or no image the manager's cache can give.
    if (!m_pManager || sImageName.IsEmpty()) return nullptr;
    const TImageInfo* image = m_pManager->GetImageEx(sImageName, nullptr, 0);
    if (!image) return nullptr;
    return GetRegion(image->hBitmap, dwColor, dwTolerance, xOffset, yOffset);
}

// ---- private ---------------------------------------------------------------

void CControlUI::KillGifTimer()
{
    if (m_pManager) m_pManager->KillTimer(this, kGifTimerId);
    // The remembered delay is reset so the next animated paint arms the timer again.
    m_nGifDelay = 0;
}

void CControlUI::ReleaseGif()
{
    if (!m_pGifHandler) return;
    // The timer is stopped before the handler goes, and the pointer is nulled so the next paint
    // loads the animation again.
    KillGifTimer();
    delete m_pGifHandler;
    m_pGifHandler = nullptr;
}

void CControlUI::ReleaseRegion() { m_hRgn.Reset(); }

}  // namespace SkinUI
