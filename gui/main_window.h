#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Commands;
class Display;
class StatusFields;
class wxFrame;

// What the menus see of the program's main window: the window itself (the
// parent of their dialogs, where they bind their commands), the commands every
// change goes through, the wave display, the status fields, and the showing of
// what a change did. The frame is the one main window.
class MainWindow
{
public:
    virtual wxFrame &Window_Get() = 0;
    virtual Commands &Commands_Get() = 0;
    // Null while the window builds itself, before the display exists.
    virtual Display *Display_Get() = 0;
    virtual StatusFields *Status_Get() = 0;

    // Opens `paths` in order as File > Open does, and shows them.
    virtual void Files_Open(const std::vector<std::string> &paths) = 0;
    // Files were added to the project: the first ones fit the display, the trees
    // are made again, the display gets the focus.
    virtual void Files_Opened(bool had_waves) = 0;
    // The project changed (a command, an undo, a file gone): the display is laid
    // out again, the trees made again, the menus and the pointer's fields updated.
    virtual void Project_Show() = 0;
    // The Edit menu and the trees' unsaved marks from the history and the files.
    virtual void Changes_Show() = 0;
    // Stops playback, if any.
    virtual void Playback_Stop() = 0;

protected:
    ~MainWindow() = default;
};
