/*
 * The build's macro picks the bytes: the generated PNG array or an empty span.
 */
#include "app/WindowIcon.h"

#ifdef BRASMOOR_HAVE_WINDOW_ICON
#include "WindowIconData.h"
#endif

std::span<const unsigned char> windowIcon() {
#ifdef BRASMOOR_HAVE_WINDOW_ICON
    return windowIconPng;
#else
    return {};
#endif
}
