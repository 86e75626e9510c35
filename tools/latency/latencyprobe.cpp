// Input-to-pixels latency under an X server: sends an input through XTest and
// polls a screen region with XGetImage until its pixels change, both on one
// monotonic clock, one input at a time.
//
// Commands, one per line on stdin, each answered by one line on stdout:
//   measure X Y W H TIMEOUT_MS INPUT...  snapshot the region, send the inputs,
//                                        poll until the region differs; answers
//                                        "ok MS" (milliseconds, fractional) or
//                                        "timeout"
//   settle X Y W H QUIET_MS MAX_MS       wait until the region holds still for
//                                        QUIET_MS; answers "ok MS" or "timeout"
//   send INPUT...                        send the inputs; answers "ok"
//   quit
// INPUT: move X Y | down B | up B | click B | key KEYSYM[+KEYSYM...]
//        (a chord such as Control_L+z: pressed in order, released backwards)
//        | sleep MS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

struct TRegion {
    int X = 0, Y = 0, W = 1, H = 1;
};

class TProbe {
public:
    explicit TProbe(Display* display) : m_display(display), m_root(DefaultRootWindow(display)) {}

    // The region's pixels, row by row; empty when the region lies off the screen.
    std::vector<unsigned long> Grab(const TRegion& r) {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(m_display, m_root, r.X, r.Y, static_cast<unsigned>(r.W),
                                  static_cast<unsigned>(r.H), AllPlanes, ZPixmap);
        if (!image) return pixels;
        pixels.reserve(static_cast<size_t>(r.W) * static_cast<size_t>(r.H));
        for (int y = 0; y < r.H; ++y)
            for (int x = 0; x < r.W; ++x) pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    // Sends one input; false with a message on stderr when it cannot be read.
    bool Send(std::istringstream& in, const std::string& verb) {
        if (verb == "move") {
            int x = 0, y = 0;
            if (!(in >> x >> y)) return Bad("move needs X Y");
            XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        } else if (verb == "down" || verb == "up" || verb == "click") {
            unsigned button = 0;
            if (!(in >> button)) return Bad(verb + " needs a button number");
            if (verb != "up") XTestFakeButtonEvent(m_display, button, True, CurrentTime);
            if (verb != "down") XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        } else if (verb == "key") {
            std::string chord;
            if (!(in >> chord)) return Bad("key needs a key name");
            std::vector<KeyCode> codes;
            std::stringstream names(chord);
            for (std::string name; std::getline(names, name, '+');) {
                const KeySym sym = XStringToKeysym(name.c_str());
                const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
                if (code == 0) return Bad("no key named '" + name + "'");
                codes.push_back(code);
            }
            for (KeyCode code : codes) XTestFakeKeyEvent(m_display, code, True, CurrentTime);
            for (auto it = codes.rbegin(); it != codes.rend(); ++it)
                XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
        } else if (verb == "sleep") {
            int ms = 0;
            if (!(in >> ms)) return Bad("sleep needs milliseconds");
            XFlush(m_display);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            return Bad("unknown input '" + verb + "'");
        }
        return true;
    }

    bool SendAll(std::istringstream& in) {
        for (std::string verb; in >> verb;)
            if (!Send(in, verb)) return false;
        XFlush(m_display);
        return true;
    }

    void Measure(std::istringstream& in) {
        TRegion r;
        int timeoutMs = 0;
        if (!ReadRegion(in, r) || !(in >> timeoutMs)) return Answer("error measure needs X Y W H TIMEOUT_MS");
        const std::vector<unsigned long> before = Grab(r);
        if (before.empty()) return Answer("error the region lies off the screen");
        const TClock::time_point sent = TClock::now();
        if (!SendAll(in)) return Answer("error bad input");
        while (MillisecondsSince(sent) < timeoutMs) {
            if (Grab(r) != before) return Answer("ok " + Format(MillisecondsSince(sent)));
            std::this_thread::sleep_for(std::chrono::microseconds(kPollMicroseconds));
        }
        Answer("timeout");
    }

    void Settle(std::istringstream& in) {
        TRegion r;
        int quietMs = 0, maxMs = 0;
        if (!ReadRegion(in, r) || !(in >> quietMs >> maxMs))
            return Answer("error settle needs X Y W H QUIET_MS MAX_MS");
        const TClock::time_point start = TClock::now();
        std::vector<unsigned long> last = Grab(r);
        TClock::time_point still = TClock::now();
        while (MillisecondsSince(start) < maxMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::vector<unsigned long> now = Grab(r);
            if (now != last) {
                last.swap(now);
                still = TClock::now();
            } else if (MillisecondsSince(still) >= quietMs) {
                return Answer("ok " + Format(MillisecondsSince(start)));
            }
        }
        Answer("timeout");
    }

private:
    // Polling leaves the cores to the programs under test between looks.
    static constexpr int kPollMicroseconds = 250;

    static bool ReadRegion(std::istringstream& in, TRegion& r) {
        return static_cast<bool>(in >> r.X >> r.Y >> r.W >> r.H) && r.W > 0 && r.H > 0;
    }
    static bool Bad(const std::string& what) {
        std::cerr << "latencyprobe: " << what << "\n";
        return false;
    }
    static std::string Format(double ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", ms);
        return text;
    }
    static void Answer(const std::string& line) { std::cout << line << std::endl; }

    Display* m_display;
    Window m_root;
};

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "latencyprobe: cannot open the X display '" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                  << "'\n";
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::cerr << "latencyprobe: the X server has no XTEST extension\n";
        return 1;
    }
    TProbe probe(display);
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "measure") {
            probe.Measure(in);
        } else if (command == "settle") {
            probe.Settle(in);
        } else if (command == "send") {
            std::cout << (probe.SendAll(in) ? "ok" : "error bad input") << std::endl;
        } else if (command == "quit") {
            break;
        } else if (!command.empty()) {
            std::cout << "error unknown command '" << command << "'" << std::endl;
        }
    }
    XCloseDisplay(display);
    return 0;
}
