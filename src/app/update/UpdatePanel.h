// The update panel: checks at start whether the update server announces a
// newer version, offers it in a strip at the top of the main window, and
// downloads, verifies and starts the new program on worker threads.
#pragma once

#include <QPointer>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {

using TConnectionFileEvent = std::function<void(QObject *sender, const QString &filePath)>;

// The announced version, as the first line of the version file gives it.
struct TUpdateVersionLine {
    QString Version;
    QString DownloadUrl;
    bool ManualUpdate = false;
};

// The body's first line: cut at the first line feed, then at the first carriage return.
QString FirstVersionLine(const QString &body);
// Fields split at "+": at least four, else none.
std::optional<TUpdateVersionLine> ParseVersionLine(const QString &line);
// Compares dotted versions field by field as numbers (missing fields count as 0);
// a field that is not a number compares below every number. <0, 0 or >0.
int CompareVersions(const QString &a, const QString &b);
// The last "/"-separated piece of the address; empty when it cannot be a plain file name.
QString DownloadFileName(const QString &url);
// The download's path with its extension replaced by ".exe" (appended when it has none).
QString UpdateProgramPath(const QString &downloadPath);
// Checks a detached signature of data against a PEM public key; false with a reason otherwise.
bool VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem,
                             QString *error);

class TPanelUpdate01;

class TThreadCheckUpdate01 : public QThread {
    Q_OBJECT
public:
    explicit TThreadCheckUpdate01(TPanelUpdate01 *panel);
    QString Url;
    std::optional<TUpdateVersionLine> Result;
    QString Error;

protected:
    void run() override;

private:
    QPointer<TPanelUpdate01> FPanel;
};

class TThreadDownload01 : public QThread {
    Q_OBJECT
public:
    TThreadDownload01(const QString &url, TPanelUpdate01 *panel, QProgressBar *progress);
    void RequestStop() { FStop = true; }
    bool StopRequested() const { return FStop; }
    // The panel is going: the UI steps not yet run do nothing. Called on the UI thread.
    void DropPanel() { FPanelGone = true; }

    QString Url;
    QString SignatureUrl;
    QByteArray PublicKeyPem;
    QString Folder; // the private temporary folder
    QString DownloadPath;
    QString ProgramPath;
    QString LastError;

protected:
    void run() override;

private:
    void ReceiveData(qint64 received, qint64 total);
    // Runs f on the UI thread and waits for it; nothing when the panel is gone.
    void OnUi(const std::function<void()> &f);
    void ShowProgress();
    void ShowDownloading();
    void ShowSaving();
    void ShowStarting();
    void ShowError(const QString &message);
    void StartProgram();
    bool Fetch(const QString &url, QIODevice *sink, bool progress);

    QPointer<TPanelUpdate01> FPanel;
    QPointer<QProgressBar> FProgress;
    qint64 FReceived = 0;
    qint64 FTotal = 0;
    std::atomic<bool> FStop{false};
    bool FPanelGone = false; // read and written on the UI thread only
};

class TPanelUpdate01 : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TPanelUpdate01(QWidget *parent = nullptr);
    ~TPanelUpdate01() override;

    QString FileVersionHttp;
    QString FileVersionHttp64;
    QString CurVersion;
    QString FileCloseName = QStringLiteral("Project1.exe");
    // The public key (PEM file) that downloaded programs must be signed with.
    QString PublicKeyFile;
    TNotifyEvent OnBeforeClose;
    TConnectionFileEvent OnMessage;
    // Asked on the UI thread before the program ends for an update; false keeps it running.
    std::function<bool()> OnQueryEnd;

    void CheckUpdate();
    void CheckFinished(TThreadCheckUpdate01 *thread);
    void BuildUpdateControls();
    void FreeUpdateControls();
    void UpdateClick();
    void CancelClick();
    void DownloadFinished();

    QString NewVersion() const { return FNewVersion; }
    QString DownloadUrl() const { return FDownloadUrl; }
    bool ManualUpdate() const { return FManualUpdate; }
    QLabel *UpdateLabel() const { return FLabel; }
    QProgressBar *ProgressBar() const { return FProgress; }
    QPushButton *UpdateButton() const { return FUpdateButton; }
    QPushButton *CancelButton() const { return FCancelButton; }
    bool Checking() const { return FCheckThread != nullptr; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    friend class TThreadDownload01;
    QString FNewVersion;
    QString FDownloadUrl;
    bool FManualUpdate = false;
    QLabel *FLabel = nullptr;
    QProgressBar *FProgress = nullptr;
    QPushButton *FUpdateButton = nullptr;
    QPushButton *FCancelButton = nullptr;
    QPointer<TThreadDownload01> FDownloadThread;
    QPointer<TThreadCheckUpdate01> FCheckThread;
};

} // namespace qv
