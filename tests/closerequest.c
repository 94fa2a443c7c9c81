/* Asks an X window to close the way a window manager does: a WM_PROTOCOLS client message
 * carrying WM_DELETE_WINDOW, sent from a connection of its own.
 *
 *   closerequest window ID     the window with that id
 *   closerequest pid PID       the mapped top-level window of that process that takes
 *                              WM_DELETE_WINDOW, waited for up to ten seconds
 *
 * Exits 0 once the message is sent, 1 when there is no such window, 2 on a usage error. */
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return found;
}

/* The 32-bit values of a property, or NULL; `count` receives how many. */
static uint32_t *property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                          int *count)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 64), NULL);
    *count = 0;
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) <= 0) {
        free(reply);
        return NULL;
    }
    *count = xcb_get_property_value_length(reply) / 4;
    uint32_t *values = malloc((size_t)*count * 4);
    memcpy(values, xcb_get_property_value(reply), (size_t)*count * 4);
    free(reply);
    return values;
}

static int takesDeleteWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols,
                             xcb_atom_t deleteWindow)
{
    int count = 0;
    uint32_t *values = property(connection, window, protocols, XCB_ATOM_ATOM, &count);
    int found = 0;
    for (int i = 0; i < count; ++i)
        found |= values[i] == deleteWindow;
    free(values);
    return found;
}

/* Without a window manager the top-level windows are the root's children. */
static xcb_window_t findWindowOf(xcb_connection_t *connection, xcb_window_t root, uint32_t pid,
                                 xcb_atom_t protocols, xcb_atom_t deleteWindow)
{
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), NULL);
    if (!tree)
        return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), NULL);
        const int viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!viewable)
            continue;
        int count = 0;
        uint32_t *owner = property(connection, children[i], pidAtom, XCB_ATOM_CARDINAL, &count);
        if (count == 1 && owner[0] == pid && takesDeleteWindow(connection, children[i], protocols, deleteWindow))
            found = children[i];
        free(owner);
    }
    free(tree);
    return found;
}

int main(int argc, char *argv[])
{
    if (argc != 3 || (strcmp(argv[1], "window") != 0 && strcmp(argv[1], "pid") != 0)) {
        fprintf(stderr, "usage: closerequest window ID | pid PID\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(NULL, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "closerequest: cannot connect to the X server\n");
        return 1;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    const uint32_t number = (uint32_t)strtoul(argv[2], NULL, 0);

    xcb_window_t window = XCB_WINDOW_NONE;
    if (strcmp(argv[1], "window") == 0) {
        window = number;
    } else {
        const struct timespec pause = {0, 20 * 1000 * 1000};
        for (int tries = 0; tries < 500 && window == XCB_WINDOW_NONE; ++tries) {
            window = findWindowOf(connection, root, number, protocols, deleteWindow);
            if (window == XCB_WINDOW_NONE)
                nanosleep(&pause, NULL);
        }
    }
    if (window == XCB_WINDOW_NONE) {
        fprintf(stderr, "closerequest: no window to close\n");
        xcb_disconnect(connection);
        return 1;
    }

    xcb_client_message_event_t message;
    memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char *)&message);
    /* A round trip: the server has handled the message before this connection closes. */
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
    const int failed = xcb_connection_has_error(connection);
    printf("0x%x\n", window);
    xcb_disconnect(connection);
    return failed;
}
