// Drives an installer's or uninstaller's wizard window (NSIS, Modern UI) from outside as a user's
// clicks do, and reads what it shows:
//   qt2914_wine_wizard TITLE STEP...
// TITLE is how the wizard's window title begins ("Sonovra QT2914 Setup": each page adds to it). The steps run in order; each one that
// looks at the window waits for its condition (up to 60 s) and fails when it never held:
//   page=TITLE          the page's title (its header, or the big title of the welcome and finish pages)
//   text=ID=TEXT        the control with this id shows TEXT (the page's controls, then the wizard's
//                       own: 1 Next/Install/Finish, 2 Cancel, 3 Back)
//   has=ID=TEXT         the control's text contains TEXT
//   enabled=ID=0|1      the control is disabled (0) or enabled (1)
//   click=ID            clicks an enabled, visible button of the page or the wizard
//   toggle=N            ticks or unticks the Nth entry of the components list (from 0), as the space
//                       bar does
//   checked=N=0|1       the Nth entry of the components list is unticked (0) or ticked (1)
//   select=N            selects the Nth entry of the components list, as the arrow keys do (the page
//                       shows its description)
//   fits                every text of the page and of the wizard fits its box (none cut off)
//   show                prints every visible control: id, class and text
//   message=TEXT        a message box of the wizard shows a text containing TEXT (printed)
//   answer=ID           clicks the message box's button (IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4,
//                       IDIGNORE 5, IDYES 6, IDNO 7)
//   details=TEXT        a line of the details list contains TEXT (every line is printed)
//   shown=TEXT          the details list shows TEXT whole: TEXT in one line, or spread over lines
//                       that follow each other (a line's leading spaces dropped where it goes on
//                       from the one above), and none of those lines cut short by the list
//   bar=PERCENT         the progress bar is filled to PERCENT (rounded up: 0 only when empty)
//   browse=TEXT         the page's Browse button opens a folder dialog whose text contains TEXT; the
//                       dialog is then cancelled
//   closed              the wizard window has gone
// Exit status 0 when every step held; the first failing step ends the run with status 1.
#include "WideText.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr DWORD capMs = 60000;

// A control's text, through WM_GETTEXT (which Windows carries across processes)
std::wstring rawTextOf (HWND w)
{
    DWORD_PTR length = 0;
    if (! SendMessageTimeoutW (w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring t (length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW (w, WM_GETTEXT, length + 1, (LPARAM) t.data(), SMTO_ABORTIFHUNG, 5000, &copied);
    t.resize (copied);
    return t;
}

// the text as it shows: a single & marks the next letter as the key and is not drawn
std::wstring textOf (HWND w)
{
    std::wstring shown;
    const auto raw = rawTextOf (w);
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == L'&' && i + 1 < raw.size())
            ++i;
        shown += raw[i];
    }
    return shown;
}

std::wstring classOf (HWND w)
{
    wchar_t name[64] = {};
    GetClassNameW (w, name, 64);
    return name;
}

std::vector<HWND> children (HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows (parent, [] (HWND w, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*> (list)->push_back (w);
        return TRUE;
    }, (LPARAM) &found);
    return found;
}

struct Search
{
    std::wstring title;
    std::function<bool (HWND)> accept;
    HWND found = nullptr;
};

HWND findTopLevel (const std::wstring& title, std::function<bool (HWND)> accept)
{
    Search s { title, std::move (accept) };
    EnumWindows ([] (HWND w, LPARAM p) -> BOOL {
        auto& search = *reinterpret_cast<Search*> (p);
        if (IsWindowVisible (w) && classOf (w) == L"#32770" && rawTextOf (w).rfind (search.title, 0) == 0 && search.accept (w))
        {
            search.found = w;
            return FALSE;
        }
        return TRUE;
    }, (LPARAM) &s);
    return s.found;
}

// the wizard has the frame that holds the pages (1018); a message box of it has the same title
bool isWizard (HWND w) { return GetDlgItem (w, 1018) != nullptr; }

// Memory inside the wizard's process, for the list messages whose arguments are pointers
class RemoteBuffer
{
public:
    RemoteBuffer (HWND w, size_t bytes) : size (bytes)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId (w, &pid);
        process = OpenProcess (PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process != nullptr)
            address = VirtualAllocEx (process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (address != nullptr)
            VirtualFreeEx (process, address, 0, MEM_RELEASE);
        if (process != nullptr)
            CloseHandle (process);
    }
    RemoteBuffer (const RemoteBuffer&) = delete;
    RemoteBuffer& operator= (const RemoteBuffer&) = delete;

    bool ok() const { return address != nullptr; }
    char* at (size_t offset) const { return static_cast<char*> (address) + offset; }
    bool write (size_t offset, const void* data, size_t bytes) const
    {
        return WriteProcessMemory (process, at (offset), data, bytes, nullptr) != 0;
    }
    bool read (size_t offset, void* data, size_t bytes) const
    {
        return ReadProcessMemory (process, at (offset), data, bytes, nullptr) != 0;
    }

private:
    HANDLE process = nullptr;
    void* address = nullptr;
    size_t size;
};

class Driver
{
public:
    explicit Driver (std::wstring windowTitle) : title (std::move (windowTitle)) {}

    bool run (const std::string& step)
    {
        const auto eq = step.find ('=');
        const auto verb = step.substr (0, eq);
        const auto arg = eq == std::string::npos ? std::string() : step.substr (eq + 1);
        std::printf ("-- %s\n", step.c_str());
        std::fflush (stdout);

        if (verb == "page")     return waitFor ("the page " + arg, [&] { return utf8 (pageTitle()) == arg; },
                                                [&] { return "the page is '" + utf8 (pageTitle()) + "'"; });
        if (verb == "text")     return expectText (arg, false);
        if (verb == "has")      return expectText (arg, true);
        if (verb == "enabled")  return expectEnabled (arg);
        if (verb == "click")    return click (std::atoi (arg.c_str()));
        if (verb == "toggle")   return toggle (std::atoi (arg.c_str()));
        if (verb == "checked")  return expectChecked (arg);
        if (verb == "select")   return select (std::atoi (arg.c_str()));
        if (verb == "fits")     return fits();
        if (verb == "show")     return show();
        if (verb == "message")  return message (arg);
        if (verb == "answer")   return answer (std::atoi (arg.c_str()));
        if (verb == "details")  return details (arg);
        if (verb == "shown")    return shownWhole (arg);
        if (verb == "bar")      return bar (std::atoi (arg.c_str()));
        if (verb == "browse")   return browse (arg);
        if (verb == "closed")   return waitFor ("the wizard to close", [&] { return wizard() == nullptr; },
                                                [] { return std::string ("the wizard is still open"); });
        return fail ("unknown step " + step);
    }

private:
    std::wstring title;

    static bool fail (const std::string& what)
    {
        std::printf ("FAILED: %s\n", what.c_str());
        return false;
    }

    static bool waitFor (const std::string& what, const std::function<bool()>& condition,
                         const std::function<std::string()>& seen)
    {
        const auto start = GetTickCount();
        while (GetTickCount() - start < capMs)
        {
            if (condition())
                return true;
            Sleep (50);
        }
        return fail ("waited " + std::to_string (capMs / 1000) + " s for " + what + "; " + seen());
    }

    HWND wizard() const { return findTopLevel (title, isWizard); }

    HWND messageBox() const
    {
        const auto w = wizard();
        return findTopLevel (title, [w] (HWND m) { return ! isWizard (m) && (w == nullptr || GetWindow (m, GW_OWNER) == w); });
    }

    // the dialog of the page now shown, inside the wizard
    HWND page() const
    {
        const auto w = wizard();
        if (w == nullptr)
            return nullptr;
        for (auto c = GetWindow (w, GW_CHILD); c != nullptr; c = GetWindow (c, GW_HWNDNEXT))
            if (IsWindowVisible (c) && classOf (c) == L"#32770")
                return c;
        return nullptr;
    }

    std::wstring pageTitle() const
    {
        const auto w = wizard();
        if (w == nullptr)
            return L"(no wizard)";
        const auto header = GetDlgItem (w, 1037);
        if (header != nullptr && IsWindowVisible (header))
            return textOf (header);
        if (const auto p = page())
            if (const auto big = GetDlgItem (p, 1201))
                return textOf (big);
        return {};
    }

    // a control of the page, else of the wizard
    HWND control (int id) const
    {
        if (const auto p = page())
            if (const auto c = GetDlgItem (p, id))
                return c;
        if (const auto w = wizard())
            return GetDlgItem (w, id);
        return nullptr;
    }

    bool expectText (const std::string& arg, bool contains)
    {
        const auto eq = arg.find ('=');
        const int id = std::atoi (arg.substr (0, eq).c_str());
        const auto expected = eq == std::string::npos ? std::string() : arg.substr (eq + 1);
        auto current = [this, id] { const auto c = control (id); return c != nullptr ? utf8 (textOf (c)) : std::string ("(none)"); };
        return waitFor ("control " + std::to_string (id) + (contains ? " to contain '" : " to show '") + expected + "'",
                        [&] { const auto t = current(); return contains ? t.find (expected) != std::string::npos : t == expected; },
                        [&] { return "it shows '" + current() + "'"; });
    }

    bool expectEnabled (const std::string& arg)
    {
        const auto eq = arg.find ('=');
        const int id = std::atoi (arg.substr (0, eq).c_str());
        const bool enabled = eq != std::string::npos && arg.substr (eq + 1) == "1";
        auto state = [this, id] { const auto c = control (id); return c != nullptr && IsWindowEnabled (c) != 0; };
        return waitFor ("control " + std::to_string (id) + (enabled ? " to be enabled" : " to be disabled"),
                        [&] { return control (id) != nullptr && state() == enabled; },
                        [&] { return std::string (state() ? "it is enabled" : "it is disabled or missing"); });
    }

    bool click (int id)
    {
        HWND button = nullptr;
        if (! waitFor ("an enabled, visible control " + std::to_string (id),
                       [&] { button = control (id); return button != nullptr && IsWindowVisible (button) && IsWindowEnabled (button); },
                       [] { return std::string ("it is missing, hidden or disabled"); }))
            return false;
        // what a click does: the button tells its dialog
        PostMessageW (GetParent (button), WM_COMMAND, MAKEWPARAM (id, BN_CLICKED), (LPARAM) button);
        return true;
    }

    HWND tree() const { return control (1032); }

    HTREEITEM treeItem (int index) const
    {
        const auto t = tree();
        if (t == nullptr)
            return nullptr;
        auto item = (HTREEITEM) SendMessageW (t, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        for (int i = 0; i < index && item != nullptr; ++i)
            item = (HTREEITEM) SendMessageW (t, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM) item);
        return item;
    }

    // NSIS's state images: 1 unticked, 2 ticked (3 and up: partly ticked and read-only variants)
    int stateImage (int index) const
    {
        const auto item = treeItem (index);
        if (item == nullptr)
            return -1;
        return (int) ((SendMessageW (tree(), TVM_GETITEMSTATE, (WPARAM) item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
    }

    bool toggle (int index)
    {
        if (! select (index))
            return false;
        const auto t = tree();
        PostMessageW (t, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageW (t, WM_KEYUP, VK_SPACE, 0xC0390001);
        return true;
    }

    bool expectChecked (const std::string& arg)
    {
        const auto eq = arg.find ('=');
        const int index = std::atoi (arg.substr (0, eq).c_str());
        const bool ticked = eq != std::string::npos && arg.substr (eq + 1) == "1";
        auto isTicked = [this, index] { const auto s = stateImage (index); return s == 2 || s == 5 || s == 6; };
        return waitFor ("entry " + std::to_string (index) + (ticked ? " to be ticked" : " to be unticked"),
                        [&] { return stateImage (index) > 0 && isTicked() == ticked; },
                        [&] { return "its state image is " + std::to_string (stateImage (index)); });
    }

    // the entry chosen with the arrow keys: the page shows its description
    bool select (int index)
    {
        HTREEITEM item = nullptr;
        if (! waitFor ("entry " + std::to_string (index) + " of the components list",
                       [&] { item = treeItem (index); return item != nullptr; },
                       [] { return std::string ("no such entry"); }))
            return false;
        // NSIS describes an entry only when it differs from the one it described last (the first
        // entry before any): another entry first, as when the arrow keys pass over it
        if (const auto other = treeItem (index == 0 ? 1 : index - 1))
            SendMessageW (tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM) other);
        SendMessageW (tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM) item);
        return true;
    }

    // A text whose lines need more room than its box has is cut off (the lines below the box are
    // not drawn, a line across its edge is half drawn).
    static std::vector<std::string> cutOff (HWND dialog)
    {
        std::vector<std::string> problems;
        const auto dc = GetDC (dialog);
        const auto old = SelectObject (dc, fontOf (0));
        for (auto c : children (dialog))
        {
            if (! IsWindowVisible (c) || GetParent (c) != dialog)
                continue;
            const auto kind = classOf (c);
            const auto style = GetWindowLongW (c, GWL_STYLE);
            const bool isStatic = kind == L"Static" && (style & SS_TYPEMASK) <= SS_RIGHT;
            const auto buttonType = style & BS_TYPEMASK;
            const bool isButton = kind == L"Button" && buttonType != BS_GROUPBOX;
            if (! isStatic && ! isButton)
                continue;
            const auto text = rawTextOf (c);
            if (text.empty())
                continue;
            RECT box {};
            GetClientRect (c, &box);
            auto room = box;
            if (isButton)
            {
                // a push button keeps a frame; a check box or radio button has its mark on the left
                const bool push = buttonType == BS_PUSHBUTTON || buttonType == BS_DEFPUSHBUTTON;
                InflateRect (&room, push ? -4 : 0, push ? -3 : 0);
                if (! push)
                    room.left += GetSystemMetrics (SM_CXMENUCHECK) + 4;
            }
            SelectObject (dc, fontOf (GetDlgCtrlID (c)));
            RECT need { 0, 0, room.right - room.left, 0 };
            const UINT flags = DT_CALCRECT | DT_EXPANDTABS | ((style & SS_NOPREFIX) != 0 && isStatic ? DT_NOPREFIX : 0)
                             | ((isStatic || (style & BS_MULTILINE)) ? DT_WORDBREAK : DT_SINGLELINE);
            DrawTextW (dc, text.c_str(), -1, &need, flags);
            if (need.bottom > room.bottom - room.top || need.right > room.right - room.left)
                problems.push_back ("control " + std::to_string (GetDlgCtrlID (c)) + " (" + utf8 (kind) + ", "
                                    + std::to_string (room.right - room.left) + "x" + std::to_string (room.bottom - room.top)
                                    + " px) needs " + std::to_string (need.right) + "x" + std::to_string (need.bottom)
                                    + " px for '" + utf8 (text) + "'");
        }
        SelectObject (dc, old);
        ReleaseDC (dialog, dc);
        return problems;
    }

    // The fonts the wizard draws its texts in (a font cannot be asked of another process's control):
    // the dialogs' own ("MS Shell Dlg", 8 points), bold for the header's title, bold at 12 points
    // for the title of the welcome and finish pages.
    static HFONT fontOf (int controlId)
    {
        auto make = [] (int points, int weight) {
            const auto dc = GetDC (nullptr);
            const int height = -MulDiv (points, GetDeviceCaps (dc, LOGPIXELSY), 72);
            ReleaseDC (nullptr, dc);
            return CreateFontW (height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg");
        };
        static const HFONT plain = make (8, FW_NORMAL), headerTitle = make (8, FW_BOLD), pageTitle = make (12, FW_BOLD);
        return controlId == 1037 ? headerTitle : controlId == 1201 ? pageTitle : plain;
    }

    bool fits()
    {
        const auto w = wizard();
        const auto p = page();
        if (w == nullptr || p == nullptr)
            return fail ("no wizard page to look at");
        auto problems = cutOff (p);
        for (auto& problem : cutOff (w))
            problems.push_back (std::move (problem));
        for (const auto& problem : problems)
            std::printf ("FAILED: cut off: %s\n", problem.c_str());
        if (problems.empty())
            std::printf ("every text on the page '%s' fits\n", utf8 (pageTitle()).c_str());
        return problems.empty();
    }

    bool show()
    {
        const auto w = wizard();
        if (w == nullptr)
            return fail ("no wizard window");
        for (auto c : children (w))
            if (IsWindowVisible (c))
                std::printf ("  %5d %-16s %s\n", GetDlgCtrlID (c), utf8 (classOf (c)).c_str(), utf8 (textOf (c)).c_str());
        return true;
    }

    static std::wstring longestText (HWND dialog)
    {
        std::wstring longest;
        for (auto c : children (dialog))
            if (classOf (c) == L"Static")
                if (const auto t = textOf (c); t.size() > longest.size())
                    longest = t;
        return longest;
    }

    bool message (const std::string& expected)
    {
        std::wstring shown;
        if (! waitFor ("a message box saying '" + expected + "'",
                       [&] { const auto m = messageBox(); shown = m != nullptr ? longestText (m) : std::wstring();
                             return m != nullptr && utf8 (shown).find (expected) != std::string::npos; },
                       [&] { return shown.empty() ? std::string ("there is none") : "it says '" + utf8 (shown) + "'"; }))
            return false;
        std::printf ("message: %s\n", utf8 (shown).c_str());
        return true;
    }

    bool answer (int id)
    {
        const auto m = messageBox();
        if (m == nullptr)
            return fail ("no message box to answer");
        const auto button = GetDlgItem (m, id);
        if (button == nullptr || ! IsWindowEnabled (button))
            return fail ("the message box has no button " + std::to_string (id));
        std::printf ("answer: %s\n", utf8 (textOf (button)).c_str());
        PostMessageW (m, WM_COMMAND, MAKEWPARAM (id, BN_CLICKED), (LPARAM) button);
        return waitFor ("the message box to close", [&] { return ! IsWindow (m) || ! IsWindowVisible (m); },
                        [] { return std::string ("it is still open"); });
    }

    std::vector<std::string> detailLines() const
    {
        std::vector<std::string> lines;
        const auto list = control (1016);
        if (list == nullptr)
            return lines;
        const int count = (int) SendMessageW (list, LVM_GETITEMCOUNT, 0, 0);
        constexpr size_t chars = 1024;
        RemoteBuffer remote (list, sizeof (LVITEMW) + chars * sizeof (wchar_t));
        if (! remote.ok())
            return lines;
        for (int i = 0; i < count; ++i)
        {
            LVITEMW item {};
            item.iSubItem = 0;
            item.cchTextMax = (int) chars;
            item.pszText = reinterpret_cast<LPWSTR> (remote.at (sizeof (LVITEMW)));
            remote.write (0, &item, sizeof (item));
            const auto n = (size_t) SendMessageW (list, LVM_GETITEMTEXTW, (WPARAM) i, (LPARAM) remote.at (0));
            std::wstring text (n, L'\0');
            remote.read (sizeof (LVITEMW), text.data(), n * sizeof (wchar_t));
            lines.push_back (utf8 (text));
        }
        return lines;
    }

    // A line of the details list with what it needs to be drawn whole: the width of its text in
    // the list's font, and the width of the box the list draws it in
    struct DetailLine
    {
        std::string text;
        int textWidth = 0, boxWidth = 0;
    };

    // Beside a line's text the list keeps a few pixels of its box free (wine 6 or 7); a line with
    // less room than this to spare counts as cut short (the list ends it in "...").
    static constexpr int detailMargin = 12;

    std::vector<DetailLine> measuredDetailLines() const
    {
        std::vector<DetailLine> measured;
        const auto list = control (1016);
        if (list == nullptr)
            return measured;
        RemoteBuffer remote (list, 1024 * sizeof (wchar_t) + sizeof (RECT));
        if (! remote.ok())
            return measured;
        for (auto& text : detailLines())
        {
            DetailLine line;
            const auto wideLine = wide (text.c_str());
            remote.write (0, wideLine.c_str(), (wideLine.size() + 1) * sizeof (wchar_t));
            line.textWidth = (int) SendMessageW (list, LVM_GETSTRINGWIDTHW, 0, (LPARAM) remote.at (0));
            RECT box { LVIR_LABEL, 0, 0, 0 };
            remote.write (0, &box, sizeof (box));
            if (SendMessageW (list, LVM_GETITEMRECT, (WPARAM) measured.size(), (LPARAM) remote.at (0)) != 0)
                remote.read (0, &box, sizeof (box));
            line.boxWidth = box.right - box.left;
            line.text = std::move (text);
            measured.push_back (std::move (line));
        }
        return measured;
    }

    static bool drawnWhole (const DetailLine& line) { return line.textWidth + detailMargin <= line.boxWidth; }

    // Where TEXT is shown in the fewest lines, from a first to a last line; {-1, -1} when nowhere
    static std::pair<int, int> spanOf (const std::vector<DetailLine>& lines, const std::string& text)
    {
        for (size_t count = 1; count <= lines.size(); ++count)
            for (size_t first = 0; first + count <= lines.size(); ++first)
            {
                auto joined = lines[first].text;
                for (size_t i = first + 1; i < first + count; ++i)
                    joined += lines[i].text.substr (std::min (lines[i].text.find_first_not_of (' '), lines[i].text.size()));
                if (joined.find (text) != std::string::npos)
                    return { (int) first, (int) (first + count - 1) };
            }
        return { -1, -1 };
    }

    bool shownWhole (const std::string& expected)
    {
        std::vector<DetailLine> lines;
        std::pair<int, int> span;
        const bool ok = waitFor ("the details list to show '" + expected + "' whole",
                                 [&] {
                                     lines = measuredDetailLines();
                                     span = spanOf (lines, expected);
                                     if (span.first < 0)
                                         return false;
                                     for (int i = span.first; i <= span.second; ++i)
                                         if (! drawnWhole (lines[(size_t) i]))
                                             return false;
                                     return true;
                                 },
                                 [&] { return span.first < 0 ? std::to_string (lines.size()) + " lines, none with it"
                                                             : std::string ("a line of it is cut short (below)"); });
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const bool inSpan = (int) i >= span.first && (int) i <= span.second;
            std::printf ("  %s %s%s\n", inSpan ? "|>" : "| ", lines[i].text.c_str(),
                         drawnWhole (lines[i]) ? "" : ("   <- cut: " + std::to_string (lines[i].textWidth) + " px of text in a "
                                                       + std::to_string (lines[i].boxWidth) + " px box").c_str());
        }
        return ok;
    }

    bool bar (int percent)
    {
        int shown = -1;
        return waitFor ("the progress bar at " + std::to_string (percent) + " %",
                        [&] {
                            const auto b = control (1004);
                            if (b == nullptr || ! IsWindowVisible (b))
                                return false;
                            const auto high = (int) SendMessageW (b, PBM_GETRANGE, FALSE, 0);
                            const auto low = (int) SendMessageW (b, PBM_GETRANGE, TRUE, 0);
                            const auto pos = (int) SendMessageW (b, PBM_GETPOS, 0, 0);
                            shown = high > low ? (int) (((long long) (pos - low) * 100 + high - low - 1) / (high - low)) : -1;
                            return shown == percent;
                        },
                        [&] { return shown < 0 ? std::string ("there is no bar") : "it is at " + std::to_string (shown) + " %"; });
    }

    bool details (const std::string& expected)
    {
        std::vector<std::string> lines;
        const bool found = waitFor ("a line of the details list with '" + expected + "'",
                                    [&] { lines = detailLines();
                                          for (const auto& l : lines) if (l.find (expected) != std::string::npos) return true;
                                          return false; },
                                    [&] { return std::to_string (lines.size()) + " lines, none with it"; });
        for (const auto& l : lines)
            std::printf ("  | %s\n", l.c_str());
        return found;
    }

    bool browse (const std::string& expected)
    {
        if (! click (1001))
            return false;
        const auto owner = wizard();
        HWND dialog = nullptr;
        std::wstring shown;
        std::pair<HWND, HWND> search (owner, nullptr);
        const bool ok = waitFor ("a folder dialog saying '" + expected + "'",
                                 [&] {
                                     search.second = nullptr;
                                     EnumWindows ([] (HWND w, LPARAM p) -> BOOL {
                                         auto& s = *reinterpret_cast<std::pair<HWND, HWND>*> (p);
                                         if (IsWindowVisible (w) && classOf (w) == L"#32770" && GetWindow (w, GW_OWNER) == s.first)
                                         {
                                             s.second = w;
                                             return FALSE;
                                         }
                                         return TRUE;
                                     }, (LPARAM) &search);
                                     dialog = search.second;
                                     shown = dialog != nullptr ? longestText (dialog) : std::wstring();
                                     return dialog != nullptr && utf8 (shown).find (expected) != std::string::npos;
                                 },
                                 [&] { return dialog == nullptr ? std::string ("none opened") : "it says '" + utf8 (shown) + "'"; });
        if (dialog != nullptr)
        {
            std::printf ("folder dialog '%s': %s\n", utf8 (textOf (dialog)).c_str(), utf8 (shown).c_str());
            PostMessageW (dialog, WM_COMMAND, MAKEWPARAM (IDCANCEL, BN_CLICKED), 0);
        }
        return ok;
    }
};
} // namespace

int wmain (int argc, wchar_t* argv[])
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: qt2914_wine_wizard TITLE STEP...\n");
        return 2;
    }
    Driver driver (argv[1]);
    for (int i = 2; i < argc; ++i)
        if (! driver.run (utf8 (argv[i])))
            return 1;
    return 0;
}
