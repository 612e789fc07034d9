/*
 * Test helpers that start and watch processes, servers and windows for the runtime's tests, and
 * compare what they draw. Linux-side work goes through the Z: drive's view of the Linux root:
 * /proc is read to list processes, and /bin/kill and /usr/bin/python3 are run. ForEachLinuxProcess
 * is the base that EngineProcessCount and EnginePids filter by profile folder and process type.
 * StartLoopbackServer relies on PumpUntil and ReadFirstLine to wait for a server's port file, and
 * PageServer wraps it with HttpRequest. Picture ties CaptureWindow and EngineScreenshot to Psnr,
 * which compares their pixels.
 */
#include "RuntimeTestSupport.h"

#include <winsock2.h>

#include <cmath>

#include "runtime/engine/BrowserImpl.h"
#include "runtime/engine/EngineProcess.h"
#include "runtime/engine/FrameImage.h"
#include "runtime/engine/PrivateProfile.h"
#include "runtime/engine/Runtime.h"

namespace vxtest {

// The name joins stem, process id, tick count and a per-process counter, so two calls in the same
// tick still differ; for example "vxrt-server-4120-98765-1". GetTempPathW ends with a backslash,
// so plain concatenation gives a path. A failed CreateDirectoryW is not checked, and the path is
// returned anyway.
std::wstring UniqueTempDir(const wchar_t* stem)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    wchar_t name[128];
    static int counter = 0;
    wsprintfW(name, L"%s-%lu-%lu-%d", stem, GetCurrentProcessId(), GetTickCount(), ++counter);
    std::wstring dir = std::wstring(tmp) + name;
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

std::string UnixPath(const std::wstring& p) { return vxrt::UnixPathOf(p); }

// Runs this executable again with the given switches, its path quoted in case it has spaces.
// CreateProcessW may write into the command line, so it gets a writable NUL-ended copy. If the
// start fails, m_process stays null, so Started() is false and the destructor does nothing.
ChildProcess::ChildProcess(const std::wstring& switches, const std::wstring& cwd)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring cmd = std::wstring(L"\"") + exe + L"\" " + switches;
    std::vector<wchar_t> buf(cmd.begin(), cmd.end());
    buf.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.empty() ? nullptr : cwd.c_str(), &si,
                        &pi))
        return;
    // Only the process handle is needed, for waiting, exit codes and killing.
    CloseHandle(pi.hThread);
    m_process = pi.hProcess;
    m_pid = pi.dwProcessId;
}

ChildProcess::~ChildProcess()
{
    // A child still running is killed first, so none outlives the test object.
    if (!m_process) return;
    Kill();
    CloseHandle(m_process);
}

bool ChildProcess::EndsWithin(DWORD ms) const
{
    return m_process && WaitForSingleObject(m_process, ms) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCodeWithin(DWORD ms) const
{
    // The 999 stays when the child has not ended in time or never started, because EndsWithin is
    // false for a null handle.
    DWORD code = 999;
    if (EndsWithin(ms)) GetExitCodeProcess(m_process, &code);
    return code;
}

void ChildProcess::Kill()
{
    if (!m_process) return;
    // The handle stays open, so after Kill, ExitCodeWithin reports the exit code 9.
    TerminateProcess(m_process, 9);
    WaitForSingleObject(m_process, 5000);
}

LoopbackListener::LoopbackListener(int backlog)
{
    WSADATA wsa;
    // Whether WSAStartup succeeded is kept, so the destructor calls WSACleanup only to balance a
    // successful start.
    m_winsock = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof addr;
    // sin_port is still 0, so bind takes a port the system picks, and getsockname reads it back.
    // m_port is set only when socket, bind, getsockname and listen all succeed; otherwise Port()
    // stays 0.
    if (m_socket != INVALID_SOCKET && bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &length) == 0 && listen(m_socket, backlog) == 0)
        m_port = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    // The socket is closed while Winsock is still started.
    Close();
    if (m_winsock) WSACleanup();
}

void LoopbackListener::Close()
{
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    // Resetting the handle makes Close safe to call twice, as the destructor does after a manual
    // Close.
    m_socket = INVALID_SOCKET;
}

bool ForEachLinuxProcess(const std::function<bool(int pid, const std::string& commandLine)>& visit)
{
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (f == INVALID_HANDLE_VALUE) return false;
    do {
        // Only entries whose names begin with a digit are process folders; "self" and other
        // entries are skipped.
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        std::wstring path = std::wstring(L"Z:\\proc\\") + fd.cFileName + L"\\cmdline";
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A process that has ended or cannot be opened is skipped.
        if (h == INVALID_HANDLE_VALUE) continue;
        std::string text;
        char buf[4096];
        DWORD n;
        while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
        CloseHandle(h);
        // Every NUL separator becomes a blank, so "python3\0x.py\0" turns into "python3 x.py " and
        // even the last argument ends in a blank.
        for (auto& c : text)
            if (c == 0) c = ' ';
        if (!visit(_wtoi(fd.cFileName), text)) break;
    } while (FindNextFileW(f, &fd));
    FindClose(f);
    // true also when visit stopped the walk early; false only when /proc could not be listed.
    return true;
}

int EngineProcessCount(const std::wstring& profileDir)
{
    const std::string needle = "--user-data-dir=" + UnixPath(profileDir);
    int count = 0;
    const bool listed = ForEachLinuxProcess([&](int, const std::string& text) {
        // The guard shell names the folder too; count only the engine.
        if (text.find(needle) != std::string::npos && text.find("vxrt-guard") == std::string::npos) ++count;
        return true;
    });
    // -1 tells "cannot list" apart from zero engines.
    return listed ? count : -1;
}

std::vector<int> EnginePids(const std::wstring& profileDir, const std::string& type)
{
    const std::string needle = "--user-data-dir=" + UnixPath(profileDir);
    std::vector<int> pids;
    ForEachLinuxProcess([&](int pid, const std::string& text) {
        if (text.find(needle) == std::string::npos || text.find("vxrt-guard") != std::string::npos) return true;
        const bool typed = text.find("--type=") != std::string::npos;
        // With a type, the trailing blank makes "--type=renderer " match only that exact type. The
        // NUL-to-blank step in ForEachLinuxProcess gives this blank even when --type is the last
        // argument.
        if (type.empty() ? !typed : text.find("--type=" + type + " ") != std::string::npos) pids.push_back(pid);
        return true;
    });
    return pids;
}

bool KillLinuxProcesses(const std::vector<int>& pids)
{
    // An empty list needs no kill and counts as success.
    if (pids.empty()) return true;
    std::wstring cmd = L"kill -9";
    // For example, pids {12, 34} give "kill -9 12 34".
    for (int pid : pids) cmd += L" " + std::to_wstring(pid);
    std::vector<wchar_t> buf(cmd.begin(), cmd.end());
    buf.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(L"Z:\\bin\\kill", buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // true means kill ran and was waited on for up to 10 s, not that every pid has ended.
    return true;
}

std::string ReadFirstLine(const std::wstring& path)
{
    // The share flags let the file be read while its writer still holds it open or replaces it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    char b[256] = {0};
    DWORD n = 0;
    // At most 255 bytes are read. With no newline, find gives npos and substr returns the whole
    // text.
    ReadFile(h, b, sizeof b - 1, &n, nullptr);
    CloseHandle(h);
    std::string text(b, n);
    return text.substr(0, text.find('\n'));
}

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    // pred is checked before any pumping, so a condition already true returns at once. The
    // unsigned tick difference stays right across a GetTickCount wrap.
    while (!pred()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps up to 20 ms, or less when new input arrives, between rounds of dispatching.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

namespace {

std::string HttpRequest(int port, const std::string& path)
{
    WSADATA d;
    WSAStartup(MAKEWORD(2, 2), &d);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string out;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // With HTTP/1.0 the server closes the connection after replying, and that close ends the
        // recv loop.
        std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        send(s, req.data(), static_cast<int>(req.size()), 0);
        char buf[4096];
        int n;
        while ((n = recv(s, buf, sizeof buf, 0)) > 0) out.append(buf, n);
    }
    closesocket(s);
    size_t body = out.find("\r\n\r\n");
    // Only the body after the blank line is returned; it is empty when connect failed or no header
    // end came.
    return body == std::string::npos ? std::string() : out.substr(body + 4);
}

}  // namespace

int StartLoopbackServer(const wchar_t* script, const std::wstring& arguments)
{
    std::wstring dir = UniqueTempDir(L"vxrt-server");
    std::wstring portFile = dir + L"\\port";
    const std::string unixPortFile = UnixPath(portFile);
    // A name without a leading '/' is taken from the test scripts folder.
    const std::wstring scriptPath =
        script[0] == L'/' ? std::wstring(script) : std::wstring(VXRT_TEST_SCRIPTS_W) + L"/" + script;
    std::wstring cmd =
        L"python3 " + vxrt::EngineProcess::QuoteArg(scriptPath) + L" " +
        vxrt::EngineProcess::QuoteArg(cef_string_from_utf8_std(unixPortFile.data(), unixPortFile.size()));
    if (!arguments.empty()) cmd += L" " + arguments;
    std::vector<wchar_t> buf(cmd.begin(), cmd.end());
    buf.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(L"Z:\\usr\\bin\\python3", buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    // The server writes the file atomically once it listens.
    int port = 0;
    PumpUntil(
        [&] {
            // For example, a port file holding "8123\n" yields 8123. A missing file reads as empty
            // and gives 0.
            port = atoi(ReadFirstLine(portFile).c_str());
            // Watching for the process to exit ends the wait early when the script fails, instead
            // of waiting out the 15 s; the port then stays 0.
            return port > 0 || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
        },
        15000);
    CloseHandle(pi.hProcess);
    return port;
}

void UseFakeEndpoint(int port)
{
    vxrt::DevToolsEndpoint endpoint;
    endpoint.port = static_cast<unsigned short>(port);
    // Port 0 leaves the path empty.
    if (port) endpoint.path = "/devtools/browser/fake";
    vxrt::Runtime::SetTestEndpoint(endpoint);
}

bool PageServer::Start()
{
    m_port = StartLoopbackServer(m_script);
    return m_port > 0;
}

void PageServer::Stop()
{
    // The response to /quit is ignored. Resetting m_port makes the destructor's second Stop a
    // no-op.
    if (m_port) HttpRequest(m_port, "/quit");
    m_port = 0;
}

std::string PageServer::Get(const std::string& path) const { return HttpRequest(m_port, path); }

bool RecordingClient::Has(const std::string& name, bool main) const { return Find(name, main) != nullptr; }

const Event* RecordingClient::Find(const std::string& name, bool main) const
{
    // The main flag must match too, so a subframe's LoadEnd does not answer a query for the main
    // frame's.
    for (const auto& e : events)
        if (e.name == name && e.isMain == main) return &e;
    return nullptr;
}

// Tests compare two indexes to check event order; -1 when the event was never recorded.
int RecordingClient::IndexOf(const std::string& name, bool main) const
{
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name && events[i].isMain == main) return static_cast<int>(i);
    return -1;
}

HostWindow::HostWindow(int width, int height)
{
    // The window class is registered once per process. Passing `this` as the creation parameter
    // lets WndProc find the object.
    static bool reg = false;
    if (!reg) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VxrtTestHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassExW(&wc);
        reg = true;
    }
    m_hwnd = CreateWindowExW(0, L"VxrtTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, width,
                             height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // Activation is one for the whole test session: only a test that holds
    // the screen takes it, so a test beside it cannot steal its keyboard.
    const bool ownsScreen = GetEnvironmentVariableW(L"VORNEX_TEST_OWNS_SCREEN", nullptr, 0) != 0;
    ShowWindow(m_hwnd, ownsScreen ? SW_SHOW : SW_SHOWNOACTIVATE);
}

HostWindow::~HostWindow()
{
    if (m_hwnd && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

LRESULT CALLBACK HostWindow::WndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // WM_NCCREATE carries lpCreateParams, and the pointer is stored there. A message that arrives
    // before it finds self null and gets the default handling.
    if (m == WM_NCCREATE)
        SetWindowLongPtrW(h, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (m == WM_CLOSE && self) {
        self->closeReceived = true;
        DestroyWindow(h);
        // Nulling the handle keeps the destructor from destroying the window a second time.
        self->m_hwnd = nullptr;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

RuntimeSession::RuntimeSession(const std::wstring& profileDir, CefRefPtr<CefApp> app)
{
    CefSettings settings;
    settings.log_severity = LOGSEVERITY_DISABLE;
    // The profile folder becomes the cache path, so each session has its own folder.
    cef_string_set(profileDir.c_str(), profileDir.size(), &settings.cache_path, 1);
    CefMainArgs args(GetModuleHandleW(nullptr));
    ok = cef_initialize(&args, &settings, app.get()) != 0;
}

RuntimeSession::~RuntimeSession()
{
    // Shutdown runs only after a successful initialize.
    if (ok) cef_shutdown();
}

CefRefPtr<CefBrowser> CreateBrowser(HWND parent, const RECT& rc, CefRefPtr<CefClient> client, const std::string& url)
{
    CefWindowInfo info;
    info.SetAsChild(parent, rc);
    CefBrowserSettings settings;
    return CefBrowserHost::CreateBrowserSync(info, client, CefString(url), settings, nullptr);
}

int FreePort()
{
    WSADATA d;
    WSAStartup(MAKEWORD(2, 2), &d);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding port 0 lets the system assign a free port. Closing the socket right away leaves
    // nothing listening on it.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    closesocket(s);
    return ntohs(a.sin_port);
}

COLORREF PixelOf(HWND hwnd, int x, int y)
{
    // Pending paints are flushed first, so the pixel shows what was last drawn.
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

Picture CaptureWindow(HWND hwnd)
{
    Picture p;
    RECT rc;
    if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return p;
    UpdateWindow(hwnd);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    // A negative height makes the DIB top-down, as Picture expects. 32-bit rows need no padding,
    // so width*height values cover the bits.
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(hwnd);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, rc.right, rc.bottom, screen, 0, 0, SRCCOPY);
    // GDI may batch the blit; flushing makes the bits complete before they are read.
    GdiFlush();
    p.width = rc.right;
    p.height = rc.bottom;
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    p.pixels.assign(px, px + static_cast<size_t>(p.width) * p.height);
    // The top byte is masked off to leave 0x00RRGGBB.
    for (auto& v : p.pixels) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    ReleaseDC(hwnd, screen);
    return p;
}

Picture EngineScreenshot(CefRefPtr<CefBrowser> browser)
{
    Picture p;
    // The browser must be a vxrt::BrowserImpl; the cast does not check this.
    auto* impl = static_cast<vxrt::BrowserImpl*>(browser.get());
    vxrt::Json r = impl->SendSync("Page.captureScreenshot", {{"format", "png"}});
    vxrt::FrameImage image;
    // A missing or non-string "data" field, or a failed decode, leaves the empty Picture.
    if (r.is_object() && r.contains("data") && r["data"].is_string() &&
        vxrt::DecodeFrameImage(r["data"].get<std::string>(), image)) {
        p.width = image.width;
        p.height = image.height;
        p.pixels = std::move(image.pixels);
    }
    return p;
}

double Psnr(const Picture& a, const Picture& b)
{
    // Both pictures have the same size, so they have the same pixel count.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int d =
                static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    const double mse = sum / (a.pixels.size() * 3.0);
    // For example, one 1x1 pixel pair that differs by 255 in one channel gives sum 65025, mse
    // 21675 and 10*log10(3), about 4.77 dB.
    return mse == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 / mse);
}

std::vector<std::wstring> PrivateProfileFolders()
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((std::wstring(tmp) + vxrt::PrivateProfile::kPrefix + L"*").c_str(), &fd);
    if (f == INVALID_HANDLE_VALUE) return out;
    do {
        // Only directories are kept, as full paths; files with the prefix are skipped.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) out.push_back(std::wstring(tmp) + fd.cFileName);
    } while (FindNextFileW(f, &fd));
    FindClose(f);
    return out;
}

}  // namespace vxtest
