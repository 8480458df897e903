#pragma once
// bandhost's command line: --edge bottom|top|left|right, --seconds N, --screenshot FILE.png

#include <string>

enum class TaskbarEdge { Bottom, Top, Left, Right };

struct HostOptions {
    TaskbarEdge edge = TaskbarEdge::Bottom;
    int seconds = 0;         // 0: until the window is closed
    std::string screenshot;  // empty: none
};

// False with a message for the user when the arguments are not understood.
[[nodiscard]] bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
