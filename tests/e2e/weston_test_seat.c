/* A weston module for the end-to-end tests: weston's headless back end has
 * no seat, so no program under it gets the keyboard, the clipboard or the
 * selection. This adds a seat with a keyboard and a pointer, and types the
 * keys a test asks for.
 *
 * The test names a FIFO in QUILLMERE_WESTON_INPUT before it starts weston
 * and writes lines to it:
 *   key <evdev key code> <1 pressed | 0 released>
 *   motion <x> <y>             the pointer to this point of the desktop
 *   button <evdev button code> <1 pressed | 0 released>
 * Other lines are ignored. The keys go to the surface that has the seat's
 * keyboard focus (the shell gives it to the window it maps or activates),
 * the buttons to the surface under the pointer.
 *
 * weston --backend=headless-backend.so --modules=<path>/weston-test-seat.so
 */
#include <libweston/libweston.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Part of libweston's interface for back ends, which its development files
 * do not install; the same for all of weston 10. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
int weston_seat_init_pointer(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, int update_state);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
enum { StateUpdateAutomatic = 0 };

struct test_seat {
	struct weston_seat seat;
	int fd;
	char line[256];
	size_t used;
};

static void
run_line(struct test_seat *input, const char *line)
{
	unsigned code = 0;
	int pressed = 0;
	double x = 0, y = 0;
	struct timespec now;

	weston_compositor_get_time(&now);
	if (sscanf(line, "key %u %d", &code, &pressed) == 2 && code <= 767) {
		notify_key(&input->seat, &now, code,
			   pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
			   StateUpdateAutomatic);
	} else if (sscanf(line, "motion %lf %lf", &x, &y) == 2) {
		notify_motion_absolute(&input->seat, &now, x, y);
		notify_pointer_frame(&input->seat);
	} else if (sscanf(line, "button %u %d", &code, &pressed) == 2 && code <= 767) {
		notify_button(&input->seat, &now, (int32_t)code,
			      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
		notify_pointer_frame(&input->seat);
	}
}

static int
on_input(int fd, uint32_t mask, void *data)
{
	struct test_seat *input = data;
	char buffer[256];
	ssize_t got;

	(void)mask;
	while ((got = read(fd, buffer, sizeof buffer)) > 0) {
		for (ssize_t i = 0; i < got; ++i) {
			if (buffer[i] == '\n') {
				input->line[input->used] = '\0';
				run_line(input, input->line);
				input->used = 0;
			} else if (input->used + 1 < sizeof input->line) {
				input->line[input->used++] = buffer[i];
			}
		}
	}
	return 0;
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	const char *path = getenv("QUILLMERE_WESTON_INPUT");
	struct test_seat *input;

	(void)argc;
	(void)argv;
	if (!path || !*path) {
		weston_log("weston-test-seat: QUILLMERE_WESTON_INPUT names no FIFO\n");
		return -1;
	}
	input = calloc(1, sizeof *input);
	if (!input)
		return -1;
	/* Read and write: the FIFO never reaches end-of-file between writers. */
	input->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	if (input->fd < 0) {
		weston_log("weston-test-seat: cannot open %s: %s\n", path, strerror(errno));
		free(input);
		return -1;
	}
	weston_seat_init(&input->seat, compositor, "test-seat");
	if (weston_seat_init_keyboard(&input->seat, NULL) < 0 || weston_seat_init_pointer(&input->seat) < 0) {
		weston_log("weston-test-seat: no keyboard or pointer\n");
		return -1;
	}
	wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), input->fd, WL_EVENT_READABLE,
			     on_input, input);
	weston_log("weston-test-seat: a seat with a keyboard, keys from %s\n", path);
	return 0;
}
