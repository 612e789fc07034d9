// The portable side of the process-wide resource context: the skin folder
// and the skin archive, kept in the program's ResourceContextState.
#include "ui/markup/ResourceContextUI.h"

#include "ui/markup/ZipArchive.h"

#include <cwchar>
#include <string>

namespace SkinUI {

const wchar_t CResourceContextUI::kMemoryArchiveName[] = L"membuffer";

ResourceContextState::ResourceContextState() = default;
// Here, where the archive's type is complete.
ResourceContextState::~ResourceContextState() = default;

namespace {

// Copies `text` when it fits with its terminator; otherwise leaves `dst` as
// it was, since a cut path would name a different place.
bool CopyWhole(wchar_t* dst, size_t capacity, const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    if (length + 1 > capacity) return false;
    std::wmemcpy(dst, text, length + 1);
    return true;
}

}  // namespace

void CResourceContextUI::SetResourcePath(LPCTSTR path)
{
    if (path == nullptr || path[0] == L'\0') return;
    std::wstring folder(path);
    if (folder.back() != L'\\') folder.push_back(L'\\');
    CopyWhole(State().resourceFolder, kMaxPath, folder.c_str());
}

LPCTSTR CResourceContextUI::GetResourcePath() { return State().resourceFolder; }

void CResourceContextUI::SetResourceZip(LPCTSTR name, bool cached)
{
    ResourceContextState& state = State();
    if (std::wcscmp(state.archiveName, kMemoryArchiveName) == 0 && cached == state.archiveCached) return;
    if (state.archiveCached) state.archive.reset();
    if (name == nullptr) name = L"";
    if (!CopyWhole(state.archiveName, kMaxPath, name)) state.archiveName[0] = L'\0';
    state.archiveCached = cached;
    if (cached && state.archiveName[0] != L'\0') {
        const std::wstring path = std::wstring(state.resourceFolder) + state.archiveName;
        state.archive = ZipArchive::OpenFile(path.c_str());
    }
}

void CResourceContextUI::SetResourceZip(LPCVOID buffer, unsigned size)
{
    ResourceContextState& state = State();
    if (std::wcscmp(state.archiveName, kMemoryArchiveName) == 0) return;
    if (state.archiveCached) state.archive.reset();
    CopyWhole(state.archiveName, kMaxPath, kMemoryArchiveName);
    state.archiveCached = true;
    state.archive = buffer != nullptr ? ZipArchive::OpenMemory(buffer, size) : nullptr;
}

LPCTSTR CResourceContextUI::GetResourceZip() { return State().archiveName; }

bool CResourceContextUI::IsCachedResourceZip() { return State().archiveCached; }

ZipArchive* CResourceContextUI::GetResourceZipHandle() { return State().archive.get(); }

void CResourceContextUI::Term()
{
    if (State().archiveCached) State().archive.reset();
}

}  // namespace SkinUI
