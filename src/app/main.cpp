#include "platform/session/ProcessStart.h"
#include "ui/application/QuillmereApp.h"

int main(int argc, char **argv)
{
    // The environment and the locale are settled before the font thread
    // starts; neither may change while it reads them.
    quillmere::prepareProcess();
    return quillmere::runQuillmere(argc, argv);
}
