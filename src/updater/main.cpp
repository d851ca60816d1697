// Brisko2: brings a Plakato (or Talvik) installation up to date and starts
// it again.
#include <cstdlib>
#include <memory>

#include "updater/brisko_app.h"
#include "updater/command_line.h"
#include "updater/gtk_message_box.h"
#include "updater/termination.h"
#ifdef PLAKATO_TEST_HOOKS
#include "updater/scripted_message_box.h"
#endif

int main(int argc, char** argv) {
    CatchTermination();
    std::unique_ptr<UpdaterMessageBox> box = std::make_unique<GtkUpdaterMessageBox>();
#ifdef PLAKATO_TEST_HOOKS
    // Tests answer the boxes from a list and read back what they showed.
    if (const char* answers = std::getenv("PLAKATO_TEST_BOX_ANSWERS")) {
        const char* log = std::getenv("PLAKATO_TEST_BOX_LOG");
        box = std::make_unique<ScriptedMessageBox>(ScriptedMessageBox::ParseAnswers(answers),
                                                   log ? log : "");
    }
#endif
    int waitMs = 2000;
#ifdef PLAKATO_TEST_HOOKS
    // Tests that are not about the pause shorten it.
    if (const char* wait = std::getenv("PLAKATO_TEST_WAIT_MS")) {
        waitMs = std::atoi(wait);
    }
#endif
    CBriskoApp app(JoinArguments(argc, argv), *box, waitMs);
    app.InitInstance();
    return 0;
}
