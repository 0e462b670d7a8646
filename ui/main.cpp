#include "CPomuronApp.h"
#include "SoundOutput.h"

int main(int argc, char** argv) {
    CPomuronApp app(argc, argv);
    if (!app.InitInstance(CPomuronApp::arguments()))
        return 1;
    int result = CPomuronApp::exec();
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return result;
}
