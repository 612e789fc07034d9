// The Windows side of the resource context: module instance, resource
// module, current directory and resource lookup.
#include "ui/markup/ResourceContextUI.h"
#include "ui/markup/SkinResourceReader.h"

#include <cstring>

namespace SkinUI {

void CResourceContextUI::SetInstance(HINSTANCE instance) { State().instance = instance; }

HINSTANCE CResourceContextUI::GetInstance() { return State().instance; }

CUiString CResourceContextUI::GetInstancePath()
{
    const HINSTANCE instance = State().instance;
    if (instance == nullptr) return CUiString();
    // Module paths can exceed MAX_PATH; grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the buffer size when it cuts the path short, so a result below
    // the size means the whole path fit; otherwise the buffer doubles. A 300-character path reads
    // 260 on the first try, then 300 in a 520-character buffer.
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(instance, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return CUiString();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        // Once a buffer of at least 32768 characters was still too small, the path is given up as
        // empty.
        if (path.size() >= 32768) return CUiString();
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return CUiString();
    // The folder keeps its trailing backslash: "C:\App\app.exe" gives "C:\App\".
    return CUiString(path.c_str(), static_cast<int>(slash + 1));
}

void CResourceContextUI::SetCurrentPath(LPCTSTR path)
{
    if (path != nullptr) ::SetCurrentDirectoryW(path);
}

void CResourceContextUI::SetResourceDll(HINSTANCE module) { State().resourceInstance = module; }

HINSTANCE CResourceContextUI::GetResourceDll()
{
    const ResourceContextState& state = State();
    return state.resourceInstance != nullptr ? state.resourceInstance : state.instance;
}

bool ReadSkinResource(LPCTSTR nameOrId, LPCTSTR type, std::vector<unsigned char>& out)
{
    // Cleared first, so every false return leaves `out` empty.
    out.clear();
    if (type == nullptr) return false;
    // Resources come from the resource module, or the instance when none is set.
    HMODULE module = CResourceContextUI::GetResourceDll();
    HRSRC resource = ::FindResourceW(module, nameOrId, type);
    if (resource == nullptr) return false;
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL loaded = ::LoadResource(module, resource);
    // A resource of zero bytes counts as not found.
    if (loaded == nullptr || size == 0) return false;
    // Resource memory belongs to the module image; nothing to free.
    const void* bytes = ::LockResource(loaded);
    if (bytes == nullptr) return false;
    out.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
    return true;
}

}  // namespace SkinUI
