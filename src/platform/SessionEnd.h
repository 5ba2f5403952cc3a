#pragma once

// The ends of a run that bypass the windows' destruction, where the prices
// must still be saved, and the process set-up they depend on.
//
// When the display goes away (the X server dies, the Wayland connection
// fails) Qt reports it and ends the process itself, from inside the event
// loop: with exit() on X11, with _exit() on Wayland, so that no window is
// destroyed and FormDestroy never runs. A library beside Qt with a display
// connection of its own (GTK, as the platform theme) may see the loss first
// and end the process with _exit() after logging it. SaveOnDisplayLoss
// catches each end (Qt's message, the library's, and the process's exit) and
// saves once.

#include <functional>

namespace vantrel {

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is
// closed: a launcher may start the program without them, and the next file
// or connection opened would take the number, so that Qt's warnings would
// be written into the display connection. A write to a stream whose reader
// has gone (a closed pipe) fails instead of ending the program. Call first,
// before Qt starts.
void OpenMissingStandardStreams();

// While an instance lives, an end of the process that skips the windows'
// destruction runs `save` first, exactly once. Destroy it before the window
// whose prices `save` writes: its own destruction saves them then.
class SaveOnDisplayLoss {
public:
    explicit SaveOnDisplayLoss(std::function<void()> save);
    ~SaveOnDisplayLoss();
    SaveOnDisplayLoss(const SaveOnDisplayLoss&) = delete;
    SaveOnDisplayLoss& operator=(const SaveOnDisplayLoss&) = delete;
};

}  // namespace vantrel
