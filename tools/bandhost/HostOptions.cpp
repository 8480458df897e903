/*
 * Turns the command line into HostOptions from left to right and stops at the first argument it
 * cannot use, with a message in error. Options parsed before that keep their new values, so the
 * result is meant to be used only after true.
 */
#include "tools/bandhost/HostOptions.h"

#include <cstdlib>
#include <cstring>

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that comes last has no value and falls through to the final else, hence
        // "incomplete" in that message.
        bool hasValue = i + 1 < argc;
        if (arg == "--edge" && hasValue) {
            std::string edge = argv[++i];
            if (edge == "bottom")
                options.edge = TaskbarEdge::Bottom;
            else if (edge == "top")
                options.edge = TaskbarEdge::Top;
            else if (edge == "left")
                options.edge = TaskbarEdge::Left;
            else if (edge == "right")
                options.edge = TaskbarEdge::Right;
            else {
                error = "--edge takes bottom, top, left or right, not '" + edge + "'";
                return false;
            }
        } else if (arg == "--seconds" && hasValue) {
            const char* text = argv[++i];
            char* end = nullptr;
            long n = std::strtol(text, &end, 10);
            // Refuses an empty text, trailing characters as in "10s", negatives and anything above
            // one day (86400); a number too big for long is clamped by strtol and fails the same
            // bound.
            if (*text == '\0' || *end != '\0' || n < 0 || n > 24L * 3600) {
                error = std::string("--seconds takes a number of seconds, not '") + text + "'";
                return false;
            }
            options.seconds = static_cast<int>(n);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else {
            error = "unknown or incomplete option '" + arg + "'";
            return false;
        }
    }
    return true;
}
