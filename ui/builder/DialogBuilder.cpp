/*
 * Loads a markup document from a resource, from markup text or from a file, and hands it to
 * SkinTreeWalker together with a ControlTreeTarget that turns the walker's requests into real
 * controls, paint-manager fonts, images and default attribute lists, and window attributes.
 * Controls come from the framework first and from the application's callback only for tags the
 * framework does not know. Each Create given a paint manager registers a language reader on it, so
 * reloading the language runs another builder over the language document. The process-wide
 * languageRead flag in PaintProcessState lets a language document be read once until that reader
 * clears it.
 */
#include "ui/builder/DialogBuilder.h"

#include "ui/controls/ContainerUI.h"
#include "ui/controls/ControlUI.h"
#include "ui/builder/ControlFactory.h"
#include "ui/builder/SkinTreeWalker.h"
#include "ui/builder/WindowAttributes.h"
#include "ui/paint/PaintManagerUI.h"
#include "ui/paint/PaintProcessState.h"
#include "ui/markup/SkinResourceReader.h"

#include <cwchar>
#include <vector>

namespace SkinUI {

namespace {

// Markup kept in a resource is UTF-8 text.
bool LoadResourceMarkup(CMarkup& markup, LPCTSTR nameOrId, LPCTSTR type)
{
    // A null type means there is no resource to look in, so the load fails before anything is
    // read.
    if (!type) return false;
    std::vector<unsigned char> bytes;
    if (!ReadSkinResource(nameOrId, type, bytes)) return false;
    return markup.LoadFromMem(bytes.data(), static_cast<DWORD>(bytes.size()), MARKUP_ENCODING_UTF8);
}

// A decimal resource id as an include names it; 0 when it is none.
UINT ParseResourceId(LPCTSTR text)
{
    // Accepts decimal digits only: "101" gives 101, while "12a", "" and "65536" all give 0, which
    // callers take as no id.
    unsigned long id = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        id = id * 10 + static_cast<unsigned long>(*text - L'0');
        // Giving up at the first step past 16 bits also keeps a long run of digits from
        // overflowing id.
        if (id >= 0x10000) return 0;
    }
    return *text ? 0 : static_cast<UINT>(id);
}

// The builder's side of the walk: real controls, the window's paint manager
// and the application's callback.
class ControlTreeTarget final : public ISkinBuildTarget {
public:
    ControlTreeTarget(IDialogBuilderCallback* callback, CPaintManagerUI* manager, LPCTSTR resourceType)
        : m_callback(callback), m_manager(manager), m_resourceType(resourceType)
    {}

    bool HasManager() const override { return m_manager != nullptr; }

    void AddFont(LPCTSTR face, int size, bool bold, bool underline, bool italic, bool makeDefault) override
    {
        m_manager->AddFont(face, size, bold, underline, italic);
        if (makeDefault) m_manager->SetDefaultFont(face, size, bold, underline, italic);
    }

    void AddImage(LPCTSTR name, LPCTSTR restype, DWORD mask) override { m_manager->AddImage(name, restype, mask); }

    void AddDefaultAttributeList(LPCTSTR tag, LPCTSTR list) override { m_manager->AddDefaultAttributeList(tag, list); }

    LPCTSTR GetDefaultAttributeList(LPCTSTR tag) const override { return m_manager->GetDefaultAttributeList(tag); }

    void AddLanguageString(LPCTSTR name, LPCTSTR value) override
    {
        CPaintManagerUI::AddLanguageAttributeList(name, value);
    }

    void LoadLanguage(LPCTSTR xmlfile) override
    {
        // The flag lives in process-wide state, so it is shared by every builder and every
        // manager.
        bool& read = PaintProcessState::Current().languageRead;
        if (read) return;
        // Marked first: a language document that names a language again
        // must not read itself for ever.
        read = true;
        CMarkup document;
        if (!LoadDocument(xmlfile, document)) return;
        SkinTreeWalker(*this).ReadResourcesOf(document);
    }

    bool HasWindow() const override { return m_manager && m_manager->GetPaintWindow(); }

    void SetWindowAttribute(LPCTSTR name, LPCTSTR value) override { ApplyWindowAttribute(*m_manager, name, value); }

    // A tag the framework knows is never passed to the callback; with no callback, or one that
    // declines, the result is null.
    SkinControl CreateControl(LPCTSTR tag) override
    {
        CControlUI* control = CreateFrameworkControl(tag);
        if (!control && m_callback) control = m_callback->CreateControl(tag);
        return control;
    }

    AddResult AddChild(SkinControl parent, SkinControl child) override
    {
        // A parent that does not answer "IContainer" cannot hold children; the walker is told this
        // apart from a container whose Add refused the child.
        auto* container = static_cast<IContainerUI*>(AsControl(parent)->GetInterface(L"IContainer"));
        if (!container) return kNotContainer;
        return container->Add(AsControl(child)) ? kAdded : kRefused;
    }

    void DeleteControl(SkinControl control) override { delete AsControl(control); }

    // The manager is attached only while attributes are applied, so a "default" attribute can
    // reach the manager's lists and metrics are scaled for its density; EndAttributes detaches it
    // again.
    void BeginAttributes(SkinControl control) override { AsControl(control)->SetManager(m_manager, nullptr, false); }

    void SetAttribute(SkinControl control, LPCTSTR name, LPCTSTR value) override
    {
        AsControl(control)->SetAttribute(name, value);
    }

    void EndAttributes(SkinControl control) override { AsControl(control)->SetManager(nullptr, nullptr, false); }

    bool LoadDocument(LPCTSTR xmlfile, CMarkup& document) override
    {
        // A document that came from a resource names its includes by decimal resource id of the
        // same type: "101" loads resource 101, and a non-numeric name fails instead of being read
        // as a file.
        if (m_resourceType) {
            UINT id = ParseResourceId(xmlfile);
            return id != 0 && LoadResourceMarkup(document, MAKEINTRESOURCEW(id), m_resourceType);
        }
        return document.LoadFromFile(xmlfile);
    }

private:
    static CControlUI* AsControl(SkinControl control) { return static_cast<CControlUI*>(control); }

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
    LPCTSTR m_resourceType;
};

// ReLoadLanguage's reader: the language strings of a markup document.
class BuilderLanguageReader : public LanguageReader {
public:
    // The builder's walk reads the language strings only while the flag is clear; setting it again
    // afterwards keeps later builds from reading them once more.
    void ReadLanguage(STRINGorID xml, CPaintManagerUI& manager) const override
    {
        // ReLoadLanguage starts over.
        PaintProcessState::Current().languageRead = false;
        CDialogBuilder builder;
        // Only the strings matter here, so the built control is not kept.
        builder.Create(xml, xml.IsId() ? L"xml" : nullptr, nullptr, &manager, nullptr);
        PaintProcessState::Current().languageRead = true;
    }
};

}  // namespace

CDialogBuilder::CDialogBuilder() = default;

const LanguageReader& CDialogBuilder::GetLanguageReader()
{
    // One reader, made on first use, serves every manager.
    static const BuilderLanguageReader reader;
    return reader;
}

CControlUI* CDialogBuilder::Create(STRINGorID xml, LPCTSTR type, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent)
{
    // Cleared first so that a builder reused after a resource load treats a file's includes as
    // file names, not resource ids.
    m_pstrtype = nullptr;
    if (xml.IsId()) {
        if (!LoadResourceMarkup(m_xml, xml.m_lpstr, type)) return nullptr;
        m_pstrtype = type;
    } else if (!xml.m_lpstr) {
        return nullptr;
    } else if (xml.m_lpstr[0] == L'<') {
        if (!m_xml.Load(xml.m_lpstr)) return nullptr;
    } else if (!m_xml.LoadFromFile(xml.m_lpstr)) {
        return nullptr;
    }
    if (pManager != nullptr) pManager->SetLanguageReader(&GetLanguageReader());
    ControlTreeTarget target(pCallback, pManager, m_pstrtype);
    SkinTreeWalker walker(target);
    m_pCallback = pCallback;
    // Only a file path gives the document a name; a resource id and inline markup have none.
    LPCTSTR name = xml.IsId() || xml.m_lpstr[0] == L'<' ? nullptr : xml.m_lpstr;
    return static_cast<CControlUI*>(walker.Build(m_xml, pParent, name));
}

// Builds again from the document the previous Create loaded, using that call's resource type for
// includes.
CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager, CControlUI* pParent)
{
    m_pCallback = pCallback;
    if (pManager != nullptr) pManager->SetLanguageReader(&GetLanguageReader());
    ControlTreeTarget target(pCallback, pManager, m_pstrtype);
    SkinTreeWalker walker(target);
    return static_cast<CControlUI*>(walker.Build(m_xml, pParent));
}

void CDialogBuilder::GetLastErrorMessage(LPTSTR pstrMessage, size_t cchMax) const
{
    m_xml.GetLastErrorMessage(pstrMessage, cchMax);
}

void CDialogBuilder::GetLastErrorLocation(LPTSTR pstrSource, size_t cchMax) const
{
    m_xml.GetLastErrorLocation(pstrSource, cchMax);
}

}  // namespace SkinUI
