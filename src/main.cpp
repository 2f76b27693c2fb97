// Program entry: the dark style, the embedded fonts, windows kept on the screen, the main
// window and the message loop.
#include "app/MainWindow.h"
#include "explorer/connections/StoredSecrets.h"
#include "platform/ConnectionNative.h"
#include "project/ProjectInspect.h"
#include "platform/Keyring.h"
#include "platform/LooseWork.h"
#include "platform/Style.h"
#include "platform/UiFont.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QStringList>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How long the exit waits for work still under way on the pool's threads.
constexpr int ExitWaitMs = 3000;

// Work still waiting on a server (a login that has its limit, a read of a server that
// stopped answering) must not hold the exit: what the program keeps is saved by now.
// A login given up still sits in its client library: the libraries' teardown at a
// normal exit would meet it there. Whoever still waits for such a login stops first.
int EndProcess(int rc)
{
    qv::EndLooseWaits();
    if (!QThreadPool::globalInstance()->waitForDone(ExitWaitMs) || qv::LooseWorkRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    qv::PrepareSqliteLibrary();
    // Looking into a project file needs no window and no display.
    if (argc >= 2 && std::strcmp(argv[1], "--inspect-project") == 0) {
        QStringList rest;
        for (int i = 2; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        return qv::RunInspectProject(rest);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvsqlbuilder"));
    qv::ApplyDarkStyle(app);
    qv::ApplyUiFont(app);
    qv::InstallWindowPlacement();
    // While nobody is signed in and no pass phrase is set, the desktop's keyring holds the key of saved secrets.
    qv::SetKeyringKeySource(&qv::KeyringSecretKey);
    qv::StartKeyringSecretKey();

    // Any command-line parameter leaves the home lists empty at start.
    qv::TForm3::SignInAtStart = true;
    int rc = 0;
    {
        qv::TForm3 window(nullptr, argc > 1);
        if (!window.Terminated()) {
            window.showMaximized();
            rc = app.exec();
        }
    }
    return EndProcess(rc);
}
