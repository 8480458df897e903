/*
 * Turns the argument list into a TaskbarOptions value in one pass from left to right. Help and
 * errors end the pass at once, while the other options add to the result and go on. The caller
 * acts on the returned action, and the usage text is a fixed string.
 */
#include "taskbar/TaskbarOptions.h"

TaskbarOptions ParseTaskbarOptions(const std::vector<std::string>& args) {
    TaskbarOptions options;
    // Sets the shared result and returns a copy, so a caller can leave the parser in one
    // statement.
    auto bad = [&](const std::string& why) {
        options.action = TaskbarOptions::Action::Bad;
        options.error = why;
        return options;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            // Replaces an Exit set earlier on the line, and whatever follows is not looked at.
            options.action = TaskbarOptions::Action::Help;
            return options;
        }
        if (arg == "--exit")
            options.action = TaskbarOptions::Action::Exit;
        else if (arg == "--autostart")
            options.autostart = true;
        else if (arg == "--dump-bitmap") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return bad("--dump-bitmap needs a file name");
            // The increment consumes the file name, so the loop does not read it as an option.
            options.dumpBitmap = args[++i];
        } else
            return bad("unknown option: " + arg);
    }
    return options;
}

const char* TaskbarUsage() {
    return "Usage: TickvaneTaskbar.exe [--autostart] [--dump-bitmap FILE.png]\n"
           "       TickvaneTaskbar.exe --exit | --help\n"
           "Shows the Tickvane clock on the Windows taskbars. One copy runs per session: a\n"
           "second start exits at once.\n"
           "  --autostart          started with Windows: shows no message boxes\n"
           "  --dump-bitmap FILE   writes the primary clock's first picture as a PNG with its\n"
           "                       alpha, and its screen rectangle (left top width height) into\n"
           "                       FILE.txt, then hides the clocks\n"
           "  --exit               closes the running copy, which saves its settings;\n"
           "                       exit status 0, or 1 when none was running\n"
           "  --help               prints this text\n";
}
