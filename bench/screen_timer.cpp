// Times what the user waits for from outside the program, as the user meets it: keys and
// clicks sent through the XTest extension, the screen watched through the XDamage extension.
// A command's time runs from the input to the last change of the screen before it has stayed
// still for the quiet time (250 ms): the window opened and drawn, the list refilled.
//
//   screen_timer RUNS CASE [;; CASE]...      CASE: NAME STEPS COMMAND ARGS...
//
// Each round starts every case's COMMAND in turn (interleaved, so that a drift of the
// machine's speed falls on all alike), waits for its first window to be drawn, runs STEPS and
// kills the process. STEPS is one argument of steps separated by blanks:
//   key:KEYS            a key, e.g. key:alt+t, key:ctrl+r, key:F1, key:Escape
//   click:WIN:X,Y       a click at X,Y inside WIN: main (the first window) or top (the last
//                       window of the process to appear)
//   type:TEXT           the characters of TEXT typed
//   @LABEL=key:… / @LABEL=click:…   the same, timed and reported as LABEL
// Every step waits for the screen to settle before the next. Prints each label's median,
// least and greatest time in milliseconds over the rounds. Needs an X display with a window
// manager (focus goes to a new window) and the XTest and DAMAGE extensions.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "quiet_spawn.h"

namespace {

constexpr double kQuietMs = 250;
constexpr double kGiveUpMs = 15000;

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Case {
    std::string name;
    std::vector<std::string> steps;
    std::vector<char *> argv;
};

class XScreenWatch {
public:
    XScreenWatch()
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) {
            std::fprintf(stderr, "screen_timer: no X display\n");
            std::exit(2);
        }
        int ev = 0, err = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(m_dpy, &m_damageEvent, &err)
            || !XTestQueryExtension(m_dpy, &ev, &err, &major, &minor)) {
            std::fprintf(stderr, "screen_timer: the X server lacks DAMAGE or XTEST\n");
            std::exit(2);
        }
        m_root = DefaultRootWindow(m_dpy);
        m_damage = XDamageCreate(m_dpy, m_root, XDamageReportRawRectangles);
        m_pidAtom = XInternAtom(m_dpy, "_NET_WM_PID", False);
        XSync(m_dpy, False);
    }
    ~XScreenWatch() { XCloseDisplay(m_dpy); }

    // With SCREEN_TIMER_TRACE set, every change of the screen is printed on stderr with its
    // time after the last input and its rectangle.
    void traceFrom(double t) { m_traceFrom = t; }

    // Waits until the screen has not changed for kQuietMs; returns the time of its last
    // change after since (or -1 when it did not change).
    double settle(double since)
    {
        double last = -1;
        for (;;) {
            drain(last);
            const double t = now();
            const double from = last > 0 ? last : since;
            if (t - from >= kQuietMs || t - since > kGiveUpMs)
                return last;
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::max(1.0, kQuietMs - (t - from))));
        }
    }

    // The viewable top-level windows of process pid, in the order of the tree.
    std::vector<Window> windowsOf(pid_t pid)
    {
        std::vector<Window> found;
        collect(m_root, pid, found);
        return found;
    }

    void key(const std::string &keys)
    {
        std::vector<KeyCode> mods;
        std::string rest = keys;
        for (;;) {
            const std::size_t plus = rest.find('+');
            if (plus == std::string::npos || plus + 1 == rest.size())
                break;
            const std::string m = rest.substr(0, plus);
            rest = rest.substr(plus + 1);
            KeySym s = m == "alt"     ? XK_Alt_L
                       : m == "ctrl"  ? XK_Control_L
                       : m == "shift" ? XK_Shift_L
                                      : NoSymbol;
            if (s == NoSymbol)
                die("unknown modifier " + m);
            mods.push_back(XKeysymToKeycode(m_dpy, s));
        }
        const KeySym sym = XStringToKeysym(rest.c_str());
        if (sym == NoSymbol)
            die("unknown key " + rest);
        press(mods, XKeysymToKeycode(m_dpy, sym));
    }
    void type(const std::string &text)
    {
        const KeyCode shift = XKeysymToKeycode(m_dpy, XK_Shift_L);
        for (char c : text) {
            const KeySym sym = static_cast<unsigned char>(c);
            const KeyCode code = XKeysymToKeycode(m_dpy, sym);
            if (!code)
                die(std::string("no key for ") + c);
            const bool shifted = XkbKeycodeToKeysym(m_dpy, code, 0, 0) != sym;
            press(shifted ? std::vector<KeyCode>{shift} : std::vector<KeyCode>{}, code);
        }
    }
    // The pointer at x,y of window w, then the screen settled (hover effects drawn).
    void pointTo(Window w, int x, int y)
    {
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(m_dpy, w, m_root, x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(m_dpy, -1, rx, ry, CurrentTime);
        XFlush(m_dpy);
        settle(now());
    }
    void click()
    {
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XFlush(m_dpy);
    }

    [[noreturn]] static void die(const std::string &why)
    {
        std::fprintf(stderr, "screen_timer: %s\n", why.c_str());
        std::exit(2);
    }

private:
    void press(const std::vector<KeyCode> &mods, KeyCode code)
    {
        for (KeyCode m : mods)
            XTestFakeKeyEvent(m_dpy, m, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        for (auto m = mods.rbegin(); m != mods.rend(); ++m)
            XTestFakeKeyEvent(m_dpy, *m, False, CurrentTime);
        XFlush(m_dpy);
    }
    void drain(double &last)
    {
        while (XPending(m_dpy)) {
            XEvent e;
            XNextEvent(m_dpy, &e);
            if (e.type == m_damageEvent + XDamageNotify) {
                last = now();
                XDamageSubtract(m_dpy, m_damage, None, None);
                if (m_trace) {
                    const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(e);
                    std::fprintf(stderr, "  %8.1f ms  %4dx%-4d at %d,%d\n", last - m_traceFrom,
                                 d.area.width, d.area.height, d.area.x, d.area.y);
                }
            }
        }
    }
    void collect(Window w, pid_t pid, std::vector<Window> &found)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(m_dpy, w, &root, &parent, &children, &n))
            return;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, children[i], &a) || a.map_state != IsViewable)
                continue;
            if (pidOf(children[i]) == pid)
                found.push_back(children[i]);
            else
                collect(children[i], pid, found);
        }
        if (children)
            XFree(children);
    }
    long pidOf(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(m_dpy, w, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data)
                == Success
            && data && items == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return pid;
    }

    Display *m_dpy = nullptr;
    Window m_root = 0;
    Damage m_damage = 0;
    int m_damageEvent = 0;
    Atom m_pidAtom = 0;
    bool m_trace = std::getenv("SCREEN_TIMER_TRACE") != nullptr;
    double m_traceFrom = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One round of one case; the timed steps' times by label.
void runCase(XScreenWatch &screen, const Case &c, std::map<std::string, std::vector<double>> &times)
{
    const pid_t pid = spawnQuietly(c.argv.data());
    if (pid < 0)
        XScreenWatch::die("fork failed");
    const double started = now();
    std::vector<Window> seen;
    while (seen.empty() && now() - started < kGiveUpMs) {
        seen = screen.windowsOf(pid);
        if (seen.empty())
            usleep(5000);
    }
    if (seen.empty())
        XScreenWatch::die(c.name + ": no window appeared");
    const Window main = seen.front();
    screen.settle(started);

    for (const std::string &step : c.steps) {
        std::string label, action = step;
        if (step[0] == '@') {
            const std::size_t eq = step.find('=');
            if (eq == std::string::npos)
                XScreenWatch::die("a timed step needs @LABEL=: " + step);
            label = step.substr(1, eq - 1);
            action = step.substr(eq + 1);
        }
        double sent = 0;
        if (std::getenv("SCREEN_TIMER_TRACE"))
            std::fprintf(stderr, "%s: %s at %.1f ms\n", c.name.c_str(), step.c_str(), now());
        screen.traceFrom(now());
        if (action.rfind("key:", 0) == 0) {
            sent = now();
            screen.key(action.substr(4));
        } else if (action.rfind("type:", 0) == 0) {
            sent = now();
            screen.type(action.substr(5));
        } else if (action.rfind("click:", 0) == 0) {
            std::string where = action.substr(6);
            const std::size_t colon = where.find(':');
            int x = 0, y = 0;
            if (colon == std::string::npos
                || std::sscanf(where.c_str() + colon + 1, "%d,%d", &x, &y) != 2)
                XScreenWatch::die("bad click " + action);
            Window target = main;
            if (where.substr(0, colon) == "top") {
                const std::vector<Window> now = screen.windowsOf(pid);
                for (Window w : now)
                    if (std::find(seen.begin(), seen.end(), w) == seen.end())
                        seen.push_back(w);
                target = 0;
                for (auto w = seen.rbegin(); w != seen.rend() && !target; ++w)
                    if (std::find(now.begin(), now.end(), *w) != now.end())
                        target = *w;
                if (!target)
                    XScreenWatch::die(c.name + ": no window to click");
            }
            screen.pointTo(target, x, y);
            sent = ::now();
            screen.traceFrom(sent);
            screen.click();
        } else {
            XScreenWatch::die("unknown step " + step);
        }
        const double last = screen.settle(sent);
        for (Window w : screen.windowsOf(pid))
            if (std::find(seen.begin(), seen.end(), w) == seen.end())
                seen.push_back(w);
        if (!label.empty()) {
            if (last < 0)
                XScreenWatch::die(c.name + ": nothing was drawn after " + step);
            times[label].push_back(last - sent);
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Whatever the process left on the screen goes before the next one starts.
    screen.settle(now());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        XScreenWatch::die(
            "usage: screen_timer RUNS NAME STEPS COMMAND ARGS... [;; NAME STEPS COMMAND "
            "ARGS...]...");
    const int runs = std::atoi(argv[1]);
    std::vector<Case> cases;
    for (int i = 2; i < argc;) {
        Case c;
        if (i + 2 >= argc)
            XScreenWatch::die("a case needs NAME STEPS COMMAND");
        c.name = argv[i];
        std::istringstream steps(argv[i + 1]);
        for (std::string s; steps >> s;)
            c.steps.push_back(s);
        i += 2;
        while (i < argc && std::strcmp(argv[i], ";;") != 0)
            c.argv.push_back(argv[i++]);
        c.argv.push_back(nullptr);
        if (i < argc)
            ++i;
        cases.push_back(std::move(c));
    }

    XScreenWatch screen;
    std::map<std::string, std::vector<double>> times;
    std::vector<std::string> order;
    for (int r = 0; r < runs; ++r)
        for (const Case &c : cases) {
            runCase(screen, c, times);
            for (const std::string &s : c.steps)
                if (s[0] == '@') {
                    const std::string label = s.substr(1, s.find('=') - 1);
                    if (std::find(order.begin(), order.end(), label) == order.end())
                        order.push_back(label);
                }
        }
    std::printf("%-44s %9s %9s %9s\n", "what (from the input to the screen settled)", "median ms",
                "min ms", "max ms");
    for (const std::string &label : order) {
        const std::vector<double> &v = times[label];
        std::printf("%-44s %9.1f %9.1f %9.1f\n", label.c_str(), median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
    return 0;
}
