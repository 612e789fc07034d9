// The embedding interface without an engine: reference counting, strings,
// the start-up contract and the sub-process roles.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RuntimeTestSupport.h"
#include "runtime/engine/FrameImage.h"
#include "runtime/engine/FrameImpl.h"
#include "runtime/engine/NetError.h"

namespace {

// A client that counts its own destruction through the caller's integer, so a test sees exactly
// when the last reference goes; the integer is not owned and must outlive the object.
class Counted : public CefClient {
public:
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }
    IMPLEMENT_REFCOUNTING(Counted);

private:
    int* m_deleted;
};

// Traced counts: one after creation, two with the second pointer, still two after self-assignment,
// one again when that pointer leaves its scope, and one after the move, so the object is deleted
// once, at the outer scope's end.
TEST(RefCounting, PointerHoldsAndReleasesExactlyOnce)
{
    int deleted = 0;
    {
        CefRefPtr<Counted> a = new Counted(&deleted);
        EXPECT_EQ(a->GetRefCt(), 1);
        {
            CefRefPtr<CefClient> b = a;
            EXPECT_EQ(a->GetRefCt(), 2);
            // A pointer that released its old object before taking the new one would drop the
            // count to one here, or to zero if it held the only reference.
            b = b.get();  // self-assignment keeps the object
            EXPECT_EQ(a->GetRefCt(), 2);
        }
        // A move hands the reference over without an add or a release, so the count stays at one
        // and nothing is deleted.
        CefRefPtr<Counted> moved = std::move(a);
        EXPECT_EQ(moved->GetRefCt(), 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

// Each case must convert both ways; the last is a four-byte UTF-8 character that becomes a
// two-unit UTF-16 surrogate pair.
TEST(CefStringTest, Utf8RoundTripsAndRepairsBadInput)
{
    const struct {
        std::string utf8;
        std::wstring utf16;
    } cases[] = {
        {"plain", L"plain"},
        {"\xe7\x9f\xad\xe7\xbd\x91\xe5\x9d\x80", L"\x77ed\x7f51\x5740"},
        {"\xf0\x9f\x98\x80", L"\xd83d\xde00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CefString(c.utf8).ToWString(), c.utf16);
        EXPECT_EQ(CefString(c.utf16).ToString(), c.utf8);
    }
    // 0xff is never valid in UTF-8 and 0xe4 opens a three-byte sequence that the string's end cuts
    // short, so each becomes one U+FFFD replacement character.
    EXPECT_EQ(CefString(std::string("a\xff"
                                    "b\xe4"))
                  .ToWString(),
              L"a\xfffd"
              L"b\xfffd");
    // With its last argument 1, the set copies the text into s; clearing must free that copy and
    // leave str null.
    cef_string_t s = {};
    ASSERT_TRUE(cef_string_set(L"xyz", 3, &s, 1));
    EXPECT_EQ(CefString(&s).ToWString(), L"xyz");
    cef_string_clear(&s);
    EXPECT_EQ(s.str, nullptr);
}

// Every refusal must come before anything starts, which the checks at the end show: no cache
// folder on disk, no engine process for it, and no browser to be had.
TEST(StartupContract, RefusesAMismatchedHashOrSettingsWithoutStartingAnything)
{
    std::wstring profile = vxtest::UniqueTempDir(L"vxrt-refused");
    std::wstring cache = profile + L"\\Cache";
    CefMainArgs args(GetModuleHandleW(nullptr));
    CefSettings settings;
    settings.log_severity = LOGSEVERITY_DISABLE;
    cef_string_set(cache.c_str(), cache.size(), &settings.cache_path, 1);

    // With no sub-process role on its command line, this test program is the browser process, for
    // which the call returns -1.
    EXPECT_EQ(cef_execute_process(&args, nullptr), -1);  // the browser process
    EXPECT_EQ(cef_execute_process_checked(&args, nullptr, "other-hash"), 0);
    EXPECT_EQ(cef_initialize_checked(&args, &settings, nullptr, "other-hash"), 0);
    // A size other than the structure's own makes initialization refuse; the size is then restored
    // so that only the message loop flag explains the next refusal.
    settings.size = 152;
    EXPECT_EQ(cef_initialize(&args, &settings, nullptr), 0);
    settings.size = sizeof(cef_settings_t);
    settings.multi_threaded_message_loop = 1;
    EXPECT_EQ(cef_initialize(&args, &settings, nullptr), 0);
    EXPECT_EQ(GetFileAttributesW(cache.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(vxtest::EngineProcessCount(cache), 0);
    EXPECT_EQ(
        CefBrowserHost::CreateBrowserSync(CefWindowInfo(), nullptr, "about:blank", CefBrowserSettings(), nullptr).get(),
        nullptr);
}

// Starts this test program again with the given switches in cwd and waits up to 30 s for its exit
// code.
DWORD RunSelf(const std::wstring& switches, const std::wstring& cwd)
{
    return vxtest::ChildProcess(switches, cwd).ExitCodeWithin(30000);
}

TEST(SubProcess, RolesReturnTheirCodeAtOnceAndWriteNothing)
{
    std::wstring dir = vxtest::UniqueTempDir(L"vxrt-sub");
    EXPECT_EQ(RunSelf(L"--type=no-such-role", dir), 1u);
    // A watchdog with nothing to watch refuses to start.
    EXPECT_EQ(RunSelf(L"--type=watchdog", dir), 2u);
    // A watchdog whose browser process has already gone ends at once.
    EXPECT_EQ(
        RunSelf(L"--type=watchdog --parent-pid=4000000 --devtools-port=9 --devtools-path=/devtools/browser/x", dir),
        0u);
    // Counts what the roles left in their working folder, skipping the "." and ".." entries; a
    // folder that cannot be read counts as empty.
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    int entries = 0;
    if (f != INVALID_HANDLE_VALUE) {
        do {
            if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) ++entries;
        } while (FindNextFileW(f, &fd));
        FindClose(f);
    }
    EXPECT_EQ(entries, 0);
}

TEST(ScriptContext, EnterAndExitBalance)
{
    // Exit before any Enter must fail, so entering and exiting stay balanced.
    CefRefPtr<vxrt::V8ContextImpl> ctx = new vxrt::V8ContextImpl(nullptr, nullptr, 1);
    EXPECT_FALSE(ctx->Exit());
    EXPECT_TRUE(ctx->Enter());
    EXPECT_TRUE(CefV8Context::InContext());
    EXPECT_TRUE(ctx->Exit());
    EXPECT_FALSE(CefV8Context::InContext());
}

TEST(FrameImageTest, DecodesPngAndRejectsGarbage)
{
    // 2x1 PNG: red, blue.
    const char* png =
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==";
    vxrt::FrameImage img;
    ASSERT_TRUE(vxrt::DecodeFrameImage(png, img));
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 1);
    // Pixels are 0xRRGGBB with no alpha, so red reads 0xFF0000 and blue 0x0000FF.
    EXPECT_EQ(img.pixels[0], 0xFF0000u);
    EXPECT_EQ(img.pixels[1], 0x0000FFu);
    for (const char* bad : {"", "!!!!", "iVBORw0KGgo=", "/9j/4AAQSkZJRg=="})
        EXPECT_FALSE(vxrt::DecodeFrameImage(bad, img)) << bad;
}

// The size_t product keeps large widths times heights from overflowing int.
vxrt::FrameImage Filled(int w, int h, uint32_t colour)
{
    vxrt::FrameImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, colour);
    return img;
}

// The box is half-open: left and top inclusive, right and bottom exclusive, so pixels changed at
// (2,1) and (5,4) give {2, 1, 6, 5}, and no change gives the empty box.
TEST(FrameImageTest, ChangedBoxHoldsExactlyThePixelsThatDiffer)
{
    const vxrt::FrameImage base = Filled(8, 6, 0xFFFFFF);
    const struct {
        std::vector<std::pair<int, int>> changed;  // (x, y) painted black
        vxrt::PixelBox box;
    } cases[] = {
        {{}, {}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{7, 5}}, {7, 5, 8, 6}},
        {{{2, 1}, {5, 4}}, {2, 1, 6, 5}},
        {{{6, 0}, {1, 5}}, {1, 0, 7, 6}},
    };
    for (const auto& c : cases) {
        vxrt::FrameImage after = base;
        // Rows are 8 pixels wide, so (x, y) is at y * 8 + x.
        for (const auto& xy : c.changed) after.pixels[static_cast<size_t>(xy.second) * 8 + xy.first] = 0;
        const vxrt::PixelBox box = vxrt::ChangedBox(base, after);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
    }
    // Pictures of another size, or without their pixels, compare as nothing.
    EXPECT_TRUE(vxrt::ChangedBox(base, Filled(8, 5, 0)).Empty());
    vxrt::FrameImage hollow = base;
    hollow.pixels.clear();
    EXPECT_TRUE(vxrt::ChangedBox(hollow, base).Empty());
}

// A 2x2 part at (4,2) ends exactly at the 6x4 picture's right and bottom edges; at (5,0) it would
// reach x = 7 and at (0,3) y = 5, and a negative origin starts outside, so each of those must fail
// and leave every pixel as it was.
TEST(FrameImageTest, PastePartCopiesOnlyWhatFitsWhole)
{
    vxrt::FrameImage picture = Filled(6, 4, 0xFFFFFF);
    const vxrt::FrameImage part = Filled(2, 2, 0x123456);
    ASSERT_TRUE(vxrt::PastePart(picture, 4, 2, part));
    EXPECT_EQ(picture.pixels[2 * 6 + 4], 0x123456u);
    EXPECT_EQ(picture.pixels[3 * 6 + 5], 0x123456u);
    EXPECT_EQ(picture.pixels[2 * 6 + 3], 0xFFFFFFu);
    const vxrt::FrameImage before = picture;
    for (auto xy : {std::make_pair(5, 0), std::make_pair(0, 3), std::make_pair(-1, 0), std::make_pair(0, -1)}) {
        EXPECT_FALSE(vxrt::PastePart(picture, xy.first, xy.second, part)) << xy.first << "," << xy.second;
        EXPECT_EQ(picture.pixels, before.pixels);
    }
}

TEST(NetErrorTest, NamesMapToCodes)
{
    EXPECT_EQ(vxrt::NetErrorCode("net::ERR_ABORTED"), ERR_ABORTED);
    EXPECT_EQ(vxrt::NetErrorCode("net::ERR_CONNECTION_REFUSED"), ERR_CONNECTION_REFUSED);
    EXPECT_EQ(vxrt::NetErrorCode("net::ERR_NAME_NOT_RESOLVED"), ERR_NAME_NOT_RESOLVED);
    // A name that is not in the table falls back to ERR_FAILED.
    EXPECT_EQ(vxrt::NetErrorCode("something else"), ERR_FAILED);
}

// Stands in for the engine's DevTools port: accepts connections, counts
// them and keeps them open until it is closed.
class EnginePortStandIn {
public:
    EnginePortStandIn()
    {
        // With no port the listener could not be set up; no thread starts and Port() reports 0.
        if (!m_listener.Port()) return;
        // Polls rather than blocks in accept, so that Close need not rely
        // on closing a socket under a blocked call to wake it.
        m_acceptor = std::thread([this] {
            const SOCKET listener = m_listener.Socket();
            while (!m_stop) {
                fd_set ready;
                FD_ZERO(&ready);
                FD_SET(listener, &ready);
                timeval tick = {0, 50000};
                // On Windows select ignores its first argument; a timeout or an error returns
                // something other than 1 and the loop checks m_stop again every 50 ms.
                if (select(0, &ready, nullptr, nullptr, &tick) != 1) continue;
                SOCKET s = accept(listener, nullptr, nullptr);
                if (s == INVALID_SOCKET) continue;
                // Only the acceptor thread touches m_accepted until Close has joined it.
                m_accepted.push_back(s);
                ++m_count;
            }
        });
    }
    ~EnginePortStandIn() { Close(); }
    EnginePortStandIn(const EnginePortStandIn&) = delete;
    EnginePortStandIn& operator=(const EnginePortStandIn&) = delete;

    unsigned short Port() const { return m_listener.Port(); }
    int Connections() const { return m_count; }

    // As the engine ends: nothing listens any more, and what it had
    // accepted is closed.
    void Close()
    {
        // The thread is joined before the listener is closed, so its select never runs on a closed
        // socket, and m_accepted is read only once no one else writes it.
        m_stop = true;
        if (m_acceptor.joinable()) m_acceptor.join();
        m_listener.Close();
        for (SOCKET s : m_accepted) closesocket(s);
        m_accepted.clear();
    }

private:
    vxtest::LoopbackListener m_listener{8};
    std::thread m_acceptor;
    std::vector<SOCKET> m_accepted;
    // Atomic because Connections reads it on the test thread while the acceptor thread adds to it.
    std::atomic<int> m_count{0};
    std::atomic<bool> m_stop{false};
};

// The parent pid is this test process, which stays alive, so only the engine's going can end the
// watchdog; a count of exactly one shows that it holds its connection and does not reconnect.
TEST(SubProcess, WatchdogHoldsOneConnectionToItsEngineAndEndsWhenTheEngineGoes)
{
    EnginePortStandIn engine;
    ASSERT_NE(engine.Port(), 0);
    vxtest::ChildProcess watchdog(L"--type=watchdog --parent-pid=" + std::to_wstring(GetCurrentProcessId()) +
                                  L" --devtools-port=" + std::to_wstring(engine.Port()) +
                                  L" --devtools-path=/devtools/browser/x");
    ASSERT_TRUE(watchdog.Started());
    // While both its browser process and its engine live, it waits on one
    // connection instead of knocking at the engine's port every second.
    EXPECT_FALSE(watchdog.EndsWithin(3500));
    EXPECT_EQ(engine.Connections(), 1);
    engine.Close();
    EXPECT_TRUE(watchdog.EndsWithin(15000));
}

}  // namespace
