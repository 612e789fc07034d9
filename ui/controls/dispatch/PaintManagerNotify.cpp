// Notifications to listeners, message filters and accelerators.
#include "ui/controls/ControlUI.h"
#include "ui/paint/PaintManagerUI.h"

namespace SkinUI {

// The fields are copied into a TNotifyUI, which the other overload stamps and delivers.
void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam, bool bAsync)
{
    TNotifyUI notify;
    notify.sType = pstrMessage;
    notify.pSender = pControl;
    notify.wParam = wParam;
    notify.lParam = lParam;
    SendNotify(notify, bAsync);
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync)
{
    Msg.ptMouse = m_ptLastMousePos;
    Msg.dwTimestamp = ::GetTickCount();
    // The sender's virtual window name is copied only when virtual windows are in use.
    if (m_bUsedVirtualWnd && Msg.pSender != nullptr) Msg.sVirtualWnd = Msg.pSender->GetVirtualWnd();
    if (bAsync)
        m_notifications.Push(Msg, WeakRefTo(Msg.pSender));
    else
        DeliverNotification(Msg);
}

void CPaintManagerUI::DeliverNotification(TNotifyUI& Msg)
{
    // Listeners of a window that is gone are not called any more.
    const DispatchScope<CPaintManagerUI> scope = Dispatch();
    scope.Run([&] {
        // A listener may destroy the sender: the ones after it get null.
        const ControlRef sender = WeakRefTo(Msg.pSender);
        // The sender's own OnNotify runs before any registered notifier.
        if (Msg.pSender != nullptr && Msg.pSender->OnNotify) Msg.pSender->OnNotify(&Msg);
        scope.Offer(m_aNotifiers, [&](INotifyUI* notifier) {
            // A non-null sender is refreshed before each notifier; returning false offers the
            // message to every notifier.
            if (Msg.pSender != nullptr) Msg.pSender = sender.Get();
            notifier->Notify(Msg);
            return false;
        });
    });
}

void CPaintManagerUI::DeliverQueuedNotifications()
{
    const DispatchScope<CPaintManagerUI> scope = Dispatch();
    TNotifyUI notify;
    while (scope.Run([&] { return m_notifications.Pop(notify); })) DeliverNotification(notify);
}

// Each add and remove returns what the listener list reports.
bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) { return m_aNotifiers.Add(pNotifier); }
bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) { return m_aNotifiers.Remove(pNotifier); }

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) { return m_aPreMessageFilters.Add(pFilter); }
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter)
{
    return m_aPreMessageFilters.Remove(pFilter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) { return m_aMessageFilters.Add(pFilter); }
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) { return m_aMessageFilters.Remove(pFilter); }

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return m_aTranslateAccelerator.Add(pTranslateAccelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return m_aTranslateAccelerator.Remove(pTranslateAccelerator);
}

bool CPaintManagerUI::TranslateAccelerator(LPMSG pMsg)
{
    // The message counts as translated once a translator returns S_OK.
    return Dispatch().Offer(m_aTranslateAccelerator, [pMsg](ITranslateAccelerator* translator) {
        return translator->TranslateAccelerator(pMsg) == S_OK;
    });
}

}  // namespace SkinUI
