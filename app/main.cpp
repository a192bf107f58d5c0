#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"

wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char **argv)
{
    // Asked for its help or version, the program answers on the terminal and opens
    // no window (and needs no display).
    std::string text;
    if (CommandLine_Answer(std::vector<std::string>(argv, argv + argc), text))
    {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    return wxEntry(argc, argv);
}
