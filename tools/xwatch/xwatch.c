/* Watches drawing on an X screen through the DAMAGE extension.
 *
 *   xwatch count WINDOW_ID|root SECONDS
 *       prints how many times the window (or anything on the screen) was drawn into during SECONDS (a burst of drawing that
 *       arrives before the watcher looks again counts once, as one presented frame does).
 *   xwatch launch TIMEOUT_SECONDS COMMAND [ARGS...]
 *       starts COMMAND with its output sent to /dev/null, waits for the first drawing on the
 *       screen that shows more than one colour (a window's background fill is not a frame), and
 *       prints one JSON line: pid, milliseconds from the start, CPU milliseconds of the process by
 *       then. The command keeps running.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

/* CPU time of every live thread of the process, from the scheduler's own nanosecond count. */
static double cpu_ms(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks) {
        return -1;
    }
    double total = 0;
    struct dirent* entry;
    while ((entry = readdir(tasks)) != NULL) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
        FILE* stat = fopen(file, "r");
        unsigned long long ns = 0;
        if (stat && fscanf(stat, "%llu", &ns) == 1) {
            total += ns / 1e6;
        }
        if (stat) {
            fclose(stat);
        }
    }
    closedir(tasks);
    return total;
}

static int wait_event(Display* display, double deadline_ms)
{
    while (!XPending(display)) {
        const double left = deadline_ms - now_ms();
        if (left <= 0) {
            return 0;
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)(left + 1));
    }
    return 1;
}

/* More than one colour in the rectangle (sampled on a grid, so a big window stays cheap). */
static int shows_a_picture(Display* display, Window root, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return 0;
    }
    XImage* image = XGetImage(display, root, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image) {
        return 0;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    const int step_x = width > 64 ? width / 64 : 1;
    const int step_y = height > 64 ? height / 64 : 1;
    for (int row = 0; row < height && !varied; row += step_y) {
        for (int column = 0; column < width; column += step_x) {
            if (XGetPixel(image, column, row) != first) {
                varied = 1;
                break;
            }
        }
    }
    XDestroyImage(image);
    return varied;
}

static int count(Display* display, int damage_event, Window window, double seconds)
{
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    /* Drawing already pending when the watch starts is not counted. */
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    XEvent event;
    while (XPending(display)) {
        XNextEvent(display, &event);
    }
    const double deadline = now_ms() + seconds * 1000.0;
    int frames = 0;
    while (wait_event(display, deadline)) {
        XNextEvent(display, &event);
        if (event.type == damage_event + XDamageNotify) {
            ++frames;
            XDamageSubtract(display, damage, None, None);
        }
    }
    printf("%d\n", frames);
    return 0;
}

static int launch(Display* display, int damage_event, double timeout, char** command)
{
    const Window root = DefaultRootWindow(display);
    Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    XEvent event;
    while (XPending(display)) {
        XNextEvent(display, &event);
    }
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        close(ConnectionNumber(display));
        execvp(command[0], command);
        _exit(127);
    }
    const double deadline = start + timeout * 1000.0;
    while (wait_event(display, deadline)) {
        XNextEvent(display, &event);
        if (event.type != damage_event + XDamageNotify) {
            continue;
        }
        const XDamageNotifyEvent* notify = (const XDamageNotifyEvent*)&event;
        const double at = now_ms();
        const double cpu = cpu_ms(pid);
        if (shows_a_picture(display, root, notify->area.x, notify->area.y, notify->area.width, notify->area.height)) {
            printf("{\"pid\": %d, \"first_frame_ms\": %.1f, \"cpu_ms\": %.1f}\n", (int)pid, at - start, cpu);
            fflush(stdout);
            XDamageDestroy(display, damage);
            return 0;
        }
    }
    printf("{\"pid\": %d, \"first_frame_ms\": null, \"cpu_ms\": null}\n", (int)pid);
    return 3;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: xwatch count WINDOW_ID SECONDS | xwatch launch TIMEOUT COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xwatch: cannot open the display\n");
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "xwatch: the X server has no DAMAGE extension\n");
        return 1;
    }
    if (strcmp(argv[1], "count") == 0) {
        const Window window
            = strcmp(argv[2], "root") == 0 ? DefaultRootWindow(display) : (Window)strtoul(argv[2], NULL, 0);
        return count(display, damage_event, window, atof(argv[3]));
    }
    if (strcmp(argv[1], "launch") == 0) {
        return launch(display, damage_event, atof(argv[2]), argv + 3);
    }
    fprintf(stderr, "xwatch: unknown mode %s\n", argv[1]);
    return 2;
}
