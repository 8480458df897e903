#pragma once
// The program's command line.

#include <string>
#include <vector>

struct TaskbarOptions {
    enum class Action { Run, Exit, Help, Bad };
    Action action = Action::Run;
    bool autostart = false;       // started by the Run value: no message boxes
    std::string dumpBitmap;       // --dump-bitmap FILE.png
    std::string error;            // why the line is Bad
};

// args without the program name.
TaskbarOptions ParseTaskbarOptions(const std::vector<std::string>& args);
// The text --help prints.
const char* TaskbarUsage();
