// SPDX-License-Identifier: MIT
// Zbornik's start against the least Qt window of the same kind (start_minimal), as whole processes
// under an Xvfb of this program's own, alternating: from the spawn until the X server maps the
// window, and until the first drawing lands in it. Then `--version` of both, to the exit.
//
// Then Exit (Ctrl+Q, typed with xdotool) until the process has ended, in turns: with nothing to
// keep, and in the state an operator leaves most often: 35 questions imported and not saved, a
// letter typed into the text box, and so the recovery copy to write on the way out.
//
// Usage: bench_start [PAIRS] [VERSION_PAIRS] [ZBORNIK] [EXIT_PAIRS]
//        (ZBORNIK: another build to time instead; "" for this one)
//
// The clock is read where the X server's own events arrive (MapNotify on the root window, and a
// DAMAGE report for the first drawing), so nothing polls and both programs are timed by the same
// route. This program holds no Qt: nothing of Qt's is warm in it.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Ends the run: main reports it, and the scratch folder and the Xvfb go on the way out.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &why)
{
    throw Failure(why);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A scratch home for the programs, so that neither reads or writes the real one.
struct Scratch
{
    Scratch()
    {
        char pattern[] = "/tmp/bench_start.XXXXXX";
        if (!mkdtemp(pattern))
            fail("cannot make a scratch folder");
        root = pattern;
        for (const char *sub : {"/home", "/home/.local", "/home/.local/share", "/home/.config",
                                "/home/.cache", "/run", "/start_minimal", "/zbornik"})
            ::mkdir((root + sub).c_str(), 0700);
    }
    ~Scratch()
    {
        const std::string command = "rm -rf '" + root + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "bench_start: %s is left behind\n", root.c_str());
    }
    std::string root;
};

// The environment both programs get: the caller's, with the display, the home and the platform
// set here.
std::vector<std::string> childEnvironment(const Scratch &scratch, const std::string &display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "HOME" || name.rfind("XDG_", 0) == 0 || name.rfind("QT_", 0) == 0 ||
            name == "WAYLAND_DISPLAY" || name == "XAUTHORITY")
            continue;
        env.push_back(entry);
    }
    const std::string home = scratch.root + "/home";
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back("XDG_RUNTIME_DIR=" + scratch.root + "/run");
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

struct Child
{
    pid_t pid = -1;
};

// Starts argv in `folder` with its output going to `log` (or nowhere).
Child spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const std::string &folder, const std::string &log)
{
    std::vector<char *> args, envp;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const char *out = log.empty() ? "/dev/null" : log.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Child child;
    const int error = posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(error));
    return child;
}

// Waits up to `ms` for the child to end, woken the moment it does; false when it still runs.
bool reap(Child &child, int ms, int *status)
{
    const int fd = int(::syscall(SYS_pidfd_open, child.pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, ms);
        ::close(fd);
    }
    if (::waitpid(child.pid, status, WNOHANG) != child.pid)
        return false;
    child.pid = -1;
    return true;
}

std::string readLog(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// An Xvfb that picks a free display itself and says which once it takes connections.
struct Xvfb
{
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            fail("no pipe");
        const std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                               "-screen",   "0",          "1280x1024x24",
                                               "-nolisten", "tcp",        "-noreset"};
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int error = posix_spawnp(&pid, "Xvfb", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (error != 0)
            fail(std::string("cannot start Xvfb: ") + std::strerror(error));
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            fail("Xvfb did not start");
        display = ":" + number;
    }
    ~Xvfb()
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    std::string display;
};

// The bench's own connection: it hears every window mapped on the screen and the first drawing
// into each.
class Watcher
{
public:
    explicit Watcher(const std::string &display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            fail("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage && damage->present) {
            xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
                connection_, xcb_damage_query_version(connection_, 1, 1), nullptr);
            if (version) {
                damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
                std::free(version);
            }
        }
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
    }
    ~Watcher() { xcb_disconnect(connection_); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    bool seesDrawing() const { return damageEvent_ >= 0; }
    xcb_connection_t *connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    struct Seen
    {
        double mapped = NAN;  // when the first window was mapped
        double painted = NAN; // when the first drawing into it landed
        xcb_window_t window = XCB_NONE;
    };

    // Waits until a window is mapped and, when `drawn` and DAMAGE is there, drawn into, while
    // `alive` says the program still runs, for up to `ms`.
    template <typename Alive> Seen waitForWindow(int ms, bool drawn, Alive &&alive)
    {
        Seen seen;
        const double deadline = nowMs() + ms;
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (nowMs() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                handle(event, seen);
                std::free(event);
            }
            if (!std::isnan(seen.mapped) && (!drawn || !std::isnan(seen.painted) || !seesDrawing()))
                return seen;
            if (xcb_connection_has_error(connection_))
                fail("lost the X server");
            if (::poll(&p, 1, 20) == 0 && !alive())
                return seen;
        }
        return seen;
    }

    // Asks the window to close, as a window manager's close box does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = deleteWindow_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection_);
    }

    // Empties the queue of what an earlier run left.
    void drain()
    {
        xcb_aux_sync();
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            std::free(event);
    }

private:
    void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    void handle(xcb_generic_event_t *event, Seen &seen)
    {
        const int type = event->response_type & 0x7f;
        const double at = nowMs();
        if (type == XCB_CREATE_NOTIFY && seesDrawing()) {
            // Watched from its creation on, before the program can draw into it.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection_);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (std::isnan(seen.mapped) && !mapped->override_redirect) {
                seen.mapped = at;
                seen.window = mapped->window;
            }
        } else if (type == damageEvent_) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (damage->drawable == seen.window && std::isnan(seen.painted))
                seen.painted = at;
        }
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    int damageEvent_ = -1;
    xcb_atom_t protocols_ = XCB_NONE;
    xcb_atom_t deleteWindow_ = XCB_NONE;
};

struct Program
{
    std::string name;
    std::string path;
    std::string folder; // its working folder
    std::vector<double> mapped, painted, version;
};

// One start of the window, timed; then the window is closed and the program waited for.
void startOnce(Program &program, Watcher &watcher, const std::vector<std::string> &env,
               const Scratch &scratch, bool keep)
{
    watcher.drain();
    const std::string log = scratch.root + "/" + program.name + ".log";
    const double start = nowMs();
    Child child = spawn({program.path}, env, program.folder, log);
    int status = 0;
    bool ended = false;
    const Watcher::Seen seen =
        watcher.waitForWindow(20000, true, [&] { return !(ended = reap(child, 0, &status)); });
    if (std::isnan(seen.mapped)) {
        if (!ended)
            ::kill(child.pid, SIGKILL);
        fail(program.name + " showed no window; it printed:\n" + readLog(log));
    }
    watcher.close(seen.window);
    if (!reap(child, 10000, &status)) {
        ::kill(child.pid, SIGKILL);
        reap(child, 10000, &status);
        fail(program.name + " did not end when its window was closed");
    }
    if (keep) {
        program.mapped.push_back(seen.mapped - start);
        program.painted.push_back(seen.painted - start);
    }
}

void versionOnce(Program &program, const std::vector<std::string> &env, bool keep)
{
    const double start = nowMs();
    Child child = spawn({program.path, "--version"}, env, program.folder, {});
    int status = 0;
    if (!reap(child, 10000, &status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(program.name + " --version failed");
    if (keep)
        program.version.push_back(nowMs() - start);
}

// The median of each pair's ratio: steadier than the ratio of the medians when the machine's
// load changes during the run.
double pairRatio(const std::vector<double> &ours, const std::vector<double> &theirs)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    return median(ratios);
}

// How long this program takes to hear of a map, timed on a window of its own: what its clock adds
// to both programs' figures alike.
double noticeLatency(Watcher &watcher, const std::string &display)
{
    xcb_connection_t *other = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(other))
        fail("cannot connect a second time");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const xcb_window_t window = xcb_generate_id(other);
        xcb_create_window(other, XCB_COPY_FROM_PARENT, window, root, 0, 0, 639, 556, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(other);
        watcher.drain();
        const double start = nowMs();
        xcb_map_window(other, window);
        xcb_flush(other);
        const Watcher::Seen seen = watcher.waitForWindow(5000, false, [] { return true; });
        times.push_back(seen.mapped - start);
        xcb_destroy_window(other, window);
        xcb_flush(other);
    }
    xcb_disconnect(other);
    return median(times);
}

double spawnCost(const std::vector<std::string> &env)
{
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const double start = nowMs();
        Child child = spawn({"/bin/true"}, env, {}, {});
        int status = 0;
        reap(child, 10000, &status);
        times.push_back(nowMs() - start);
    }
    return median(times);
}

// The program's path as the children take it: each starts in a folder of its own.
std::string absolutePath(const char *path)
{
    char *resolved = ::realpath(path, nullptr);
    if (!resolved)
        fail(std::string("no program at ") + path);
    const std::string absolute = resolved;
    std::free(resolved);
    return absolute;
}

// xdotool with its arguments on the bench's display, waited for.
void xdotool(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child = spawn(argv, env, {}, {});
    int status = 0;
    if (!reap(child, 10000, &status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("xdotool " + args.front() + " failed");
}

// Waits for the next window the program maps: a dialog or a message box.
xcb_window_t nextWindow(Watcher &watcher, Child &child, const char *what)
{
    int status = 0;
    const Watcher::Seen seen = watcher.waitForWindow(10000, false, [&] { return !reap(child, 0, &status); });
    if (std::isnan(seen.mapped))
        fail(std::string("zbornik showed no ") + what);
    return seen.window;
}

// A spreadsheet's file of `count` questions, as the import takes it.
void writeQuestions(const std::string &path, int count)
{
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        fail("cannot write " + path);
    for (int n = 1; n <= count; ++n)
        std::fprintf(f,
                     "Otazka %d: ktore mesto je hlavne?;Praha;Vieden;Bratislava %d;Budapest;Asi "
                     "C;10;05;80;05;AC;C\r\n",
                     n, n);
    std::fclose(f);
}

struct ExitTimes
{
    std::vector<double> idle, unsaved;           // Ctrl+Q until the process ended
    std::vector<double> keys;                    // of that, xdotool's own run until it had sent the key
    std::vector<double> idleAfter, unsavedAfter; // from xdotool's end: the key was in by then
    int copies = 0;                              // recovery copies the unsaved runs have left
};

// The recovery copies in the programs' data folder.
int recoveryCopies(const Scratch &scratch)
{
    const std::string command =
        "ls '" + scratch.root + "/home/.local/share/zbornik' 2>/dev/null | grep -c '\\.recovery$'";
    std::FILE *ls = ::popen(command.c_str(), "r");
    int count = 0;
    if (!ls || std::fscanf(ls, "%d", &count) != 1)
        count = -1;
    if (ls)
        ::pclose(ls);
    return count;
}

// One Exit: the window started in a folder of its own, brought into the state, then Ctrl+Q timed
// from the start of xdotool until the process has ended.
void exitOnce(const std::string &path, Watcher &watcher, const std::vector<std::string> &env,
              const Scratch &scratch, int turn, bool unsaved, ExitTimes &times, bool keep)
{
    const std::string folder = scratch.root + "/exit" + std::to_string(turn);
    ::mkdir(folder.c_str(), 0700);
    writeQuestions(folder + "/otazky.csv", 35);
    watcher.drain();
    Child child = spawn({path}, env, folder, scratch.root + "/exit.log");
    int status = 0;
    const Watcher::Seen seen = watcher.waitForWindow(20000, true, [&] { return !reap(child, 0, &status); });
    if (std::isnan(seen.mapped))
        fail("zbornik showed no window for Exit; it printed:\n" + readLog(scratch.root + "/exit.log"));
    const std::string window = std::to_string(seen.window);
    xdotool({"windowfocus", "--sync", window}, env);
    if (unsaved) {
        watcher.drain();
        xdotool({"key", "ctrl+i"}, env);
        const std::string dialog = std::to_string(nextWindow(watcher, child, "file dialog"));
        watcher.drain();
        xdotool({"windowfocus", "--sync", dialog, "type", "otazky.csv"}, env);
        xdotool({"key", "Return"}, env);
        const std::string box = std::to_string(nextWindow(watcher, child, "message after the import"));
        xdotool({"windowfocus", "--sync", box, "key", "Return"}, env);
        ::usleep(300000);
        // Into the text box (its middle, below the menu bar) and a letter typed.
        xdotool(
            {"windowfocus", "--sync", window, "mousemove", "--window", window, "476", "250", "click", "1"},
            env);
        xdotool({"type", "x"}, env);
    }
    const double start = nowMs();
    xdotool({"key", "--delay", "0", "ctrl+q"}, env);
    const double sent = nowMs();
    if (!reap(child, 20000, &status)) {
        ::kill(child.pid, SIGKILL);
        reap(child, 10000, &status);
        fail("zbornik did not end on Ctrl+Q");
    }
    const double ended = nowMs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("zbornik ended badly on Ctrl+Q");
    // The questions are in the recovery copy; nothing is left of them otherwise.
    if (unsaved && recoveryCopies(scratch) != ++times.copies)
        fail("Exit left no recovery copy of the imported questions");
    if (keep) {
        (unsaved ? times.unsaved : times.idle).push_back(ended - start);
        (unsaved ? times.unsavedAfter : times.idleAfter).push_back(ended - sent);
        times.keys.push_back(sent - start);
    }
}

int run(int argc, char *argv[])
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int versionPairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 51;

    Scratch scratch;
    Xvfb xvfb;
    Watcher watcher(xvfb.display);
    const std::vector<std::string> env = childEnvironment(scratch, xvfb.display);

    Program minimal{"start_minimal", BENCH_START_MINIMAL, scratch.root + "/start_minimal", {}, {}, {}};
    Program zbornik{"zbornik",
                    absolutePath(argc > 3 && *argv[3] ? argv[3] : BENCH_START_ZBORNIK),
                    scratch.root + "/zbornik",
                    {},
                    {},
                    {}};

    // Two starts each unmeasured: the page cache, the font cache and Zbornik's data folder are then
    // as an operator's machine has them.
    for (int i = 0; i < 2; ++i) {
        startOnce(minimal, watcher, env, scratch, false);
        startOnce(zbornik, watcher, env, scratch, false);
    }
    // Each pair in turn starts with the other program, so neither always follows the other.
    for (int i = 0; i < pairs; ++i) {
        Program &first = i % 2 ? zbornik : minimal;
        Program &second = i % 2 ? minimal : zbornik;
        startOnce(first, watcher, env, scratch, true);
        startOnce(second, watcher, env, scratch, true);
    }
    for (int i = 0; i < 3; ++i) {
        versionOnce(minimal, env, false);
        versionOnce(zbornik, env, false);
    }
    for (int i = 0; i < versionPairs; ++i) {
        Program &first = i % 2 ? zbornik : minimal;
        Program &second = i % 2 ? minimal : zbornik;
        versionOnce(first, env, true);
        versionOnce(second, env, true);
    }
    // Exit in turns: with nothing to keep, then with the unsaved state.
    const int exitPairs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;
    ExitTimes exits;
    exitOnce(zbornik.path, watcher, env, scratch, 0, true, exits, false);
    for (int i = 0; i < exitPairs; ++i) {
        exitOnce(zbornik.path, watcher, env, scratch, 2 * i + 1, false, exits, true);
        exitOnce(zbornik.path, watcher, env, scratch, 2 * i + 2, true, exits, true);
    }
    const double notice = noticeLatency(watcher, xvfb.display);
    const double spawnTrue = spawnCost(env);

    const double mapRatio = median(zbornik.mapped) / median(minimal.mapped);
    const double versionRatio = median(zbornik.version) / median(minimal.version);
    std::printf(
        "Start until the window is mapped under Xvfb (no window manager), %d pairs alternating, median\n",
        pairs);
    std::printf("  %-50s %9s %10s\n", "", "mapped", "drawn in");
    std::printf("  %-50s %6.1f ms %7.1f ms\n", "start_minimal (menu bar, a line edit, 639 x 556)",
                median(minimal.mapped), median(minimal.painted));
    std::printf("  %-50s %6.1f ms %7.1f ms\n", "zbornik", median(zbornik.mapped), median(zbornik.painted));
    std::printf("  %-50s %9.2f %10.2f   (goal: mapped at most 1.15)\n", "ratio zbornik / start_minimal",
                mapRatio, median(zbornik.painted) / median(minimal.painted));
    std::printf("  %-50s %9.2f %10.2f\n", "median of the pairs' ratios",
                pairRatio(zbornik.mapped, minimal.mapped), pairRatio(zbornik.painted, minimal.painted));
    std::printf("\n--version until the program ends, %d pairs alternating, median\n", versionPairs);
    std::printf("  %-50s %6.2f ms\n", "start_minimal --version", median(minimal.version));
    std::printf("  %-50s %6.2f ms\n", "zbornik --version", median(zbornik.version));
    std::printf("  %-50s %9.2f   (goal: at most 1.05)\n", "ratio zbornik / start_minimal", versionRatio);
    std::printf("  %-50s %9.2f\n", "median of the pairs' ratios",
                pairRatio(zbornik.version, minimal.version));
    std::printf("\nExit (Ctrl+Q) until the process has ended, %d pairs alternating, median (slowest)\n",
                exitPairs);
    std::printf("  %-50s %6.1f ms (%.1f)\n", "nothing unsaved", median(exits.idle),
                *std::max_element(exits.idle.begin(), exits.idle.end()));
    std::printf("  %-50s %6.1f ms (%.1f)   (goal: at most 100 ms)\n",
                "35 questions unsaved, the text box changed", median(exits.unsaved),
                *std::max_element(exits.unsaved.begin(), exits.unsaved.end()));
    std::printf("  %-50s %6.1f ms (%.1f)\n", "of which xdotool's own run, to the key sent",
                median(exits.keys), *std::max_element(exits.keys.begin(), exits.keys.end()));
    std::printf("  %-50s %6.1f ms (%.1f), %.1f ms (%.1f)\n", "from xdotool's end: nothing unsaved, unsaved",
                median(exits.idleAfter), *std::max_element(exits.idleAfter.begin(), exits.idleAfter.end()),
                median(exits.unsavedAfter),
                *std::max_element(exits.unsavedAfter.begin(), exits.unsavedAfter.end()));
    std::printf("\nIn every figure of both alike: %.2f ms to spawn a program and see it end (/bin/true),\n"
                "%.3f ms from a map to this program hearing of it.%s\n",
                spawnTrue, notice, watcher.seesDrawing() ? "" : " No DAMAGE extension: drawing not timed.");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return run(argc, argv);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "bench_start: %s\n", failure.what());
        return 1;
    }
}
