#include "CPomuronApp.h"
#include "SoundOutput.h"

int main(int argc, char** argv) {
    CPomuronApp app(argc, argv);
    // The arguments as bytes (Qt's own options are gone from argv by now): a file name need not
    // be UTF-8, and arguments() would turn what is not into replacement marks.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    if (!app.InitInstance(arguments))
        return 1;
    int result = CPomuronApp::exec();
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return result;
}
