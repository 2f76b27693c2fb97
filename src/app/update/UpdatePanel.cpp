/*
 * Carries an update from the version check to the launch of the new program. CheckUpdate() starts
 * a check thread, and CheckFinished() judges its result on the UI thread; a higher version brings
 * up the controls, and a Yes in UpdateClick() starts the download thread. That thread fetches the
 * file and its detached signature, verifies them and launches the program, handing each visible
 * step to the UI thread and waiting for it. FDownloadThread stays set until the finished signal
 * has been handled, which is what blocks a second download.
 */
#include "app/update/UpdatePanel.h"

#include "app/HttpFetch.h"

#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace qv {


QString FirstVersionLine(const QString &body)
{
    // Two cuts handle both line endings: "2.1+u+x+0\r\nnotes" first becomes "2.1+u+x+0\r", then
    // "2.1+u+x+0".
    QString line = body.section(QLatin1Char('\n'), 0, 0);
    return line.section(QLatin1Char('\r'), 0, 0);
}

std::optional<TUpdateVersionLine> ParseVersionLine(const QString &line)
{
    // "2.1+u+x+1" gives version "2.1", address "u" and a manual update. The third field is not
    // used, and a fourth field other than exactly "1" means the panel may download by itself.
    const QStringList f = line.split(QLatin1Char('+'));
    if (f.size() < 4)
        return std::nullopt;
    return TUpdateVersionLine{f.at(0), f.at(1), f.at(3) == QLatin1String("1")};
}

int CompareVersions(const QString &a, const QString &b)
{
    // Comparing numbers rather than text puts "1.10" above "1.9". The longer version sets the
    // number of rounds, so "2" and "2.0" compare equal.
    const QStringList fa = a.trimmed().split(QLatin1Char('.'));
    const QStringList fb = b.trimmed().split(QLatin1Char('.'));
    const int n = int(std::max(fa.size(), fb.size()));
    for (int i = 0; i < n; ++i) {
        // Both flags start true because a missing field is never parsed: its 0 must count as a
        // number, so "1.x" ranks below "1".
        bool okA = true, okB = true;
        const qlonglong va = i < fa.size() ? fa.at(i).trimmed().toLongLong(&okA) : 0;
        const qlonglong vb = i < fb.size() ? fb.at(i).trimmed().toLongLong(&okB) : 0;
        if (okA != okB)
            return okA ? 1 : -1;
        // Two fields that are both not numbers count as a tie, and the next field decides.
        if (!okA)
            continue;
        if (va != vb)
            return va < vb ? -1 : 1;
    }
    return 0;
}

QString DownloadFileName(const QString &url)
{
    const QString name = url.split(QLatin1Char('/')).last();
    // The name is later joined to the download folder, so names that would point at a folder or
    // hold a backslash path are refused. "a/b/qv.zip" gives "qv.zip", while "a/b/" ends in an
    // empty piece and gives an empty name.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return {};
    return name;
}

QString UpdateProgramPath(const QString &downloadPath)
{
    const QFileInfo fi(downloadPath);
    const QString name = fi.fileName();
    // Only the last dot counts, and not one at the very start: "qv.1.zip" becomes "qv.1.exe", but
    // ".qv" becomes ".qv.exe".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? name.left(dot) : name;
    return QDir(fi.path()).filePath(base + QStringLiteral(".exe"));
}

bool VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem,
                             QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A key file that is unset or could not be read arrives here as empty text, so a missing key
    // refuses the program instead of skipping the check.
    if (publicKeyPem.trimmed().isEmpty())
        return fail(Tr(QStringLiteral("app.w_upd_nokey")));
    if (signature.isEmpty())
        return fail(Tr(QStringLiteral("app.w_upd_nosig")));
    // The memory BIO only reads from publicKeyPem without copying it, and it can be freed as soon
    // as the key is parsed.
    BIO *bio = BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size()));
    EVP_PKEY *key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!key)
        return fail(Tr(QStringLiteral("app.w_upd_badkey")));
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 and Ed448 sign the message itself; other keys sign its SHA-256 digest.
    const int id = EVP_PKEY_get_base_id(key);
    const EVP_MD *md = (id == EVP_PKEY_ED25519 || id == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    // OpenSSL reports a wrong signature as 0 and may report other errors as negative numbers, so
    // only a result of exactly 1 counts as success. The one-shot EVP_DigestVerify is needed
    // because Ed25519 and Ed448 have no update-in-pieces form.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()),
                               size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                               size_t(data.size())) == 1;
    // Context and key are freed before the result is looked at, so both outcomes release them;
    // freeing a null context does nothing.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (!ok)
        return fail(Tr(QStringLiteral("app.w_upd_badsig")));
    return true;
}

// ---------------------------------------------------------------------------

TThreadCheckUpdate01::TThreadCheckUpdate01(TPanelUpdate01 *panel) : FPanel(panel)
{
    // Copied while still on the UI thread, so that run() need not read the panel's field from the
    // worker.
    Url = panel->FileVersionHttp;
}

void TThreadCheckUpdate01::run()
{
    // Posts the text to the UI thread and goes on without waiting. The panel pointer is tested
    // there, when the call is served, since the panel may have gone in the meantime.
    auto message = [this](const QString &text) {
        QPointer<TPanelUpdate01> panel = FPanel;
        QMetaObject::invokeMethod(
            qApp,
            [panel, this, text] {
                if (panel && panel->OnMessage)
                    panel->OnMessage(this, text);
            },
            Qt::QueuedConnection);
    };
    message(Url);
    const THttpAnswer a = HttpGet(Url, nullptr, {}, [this] { return isInterruptionRequested(); });
    if (!a.Transport) {
        Error = a.Error;
        message(Tr(QStringLiteral("app.w_upd_check_err")) + a.Error);
        return;
    }
    // An error status is read like any other body; lacking four fields it offers nothing.
    Result = ParseVersionLine(FirstVersionLine(DecodeBody(a)));
}

// ---------------------------------------------------------------------------

TThreadDownload01::TThreadDownload01(const QString &url, TPanelUpdate01 *panel, QProgressBar *progress)
    : Url(url), FPanel(panel), FProgress(progress)
{
}

// For the worker thread only: a blocking queued call made from the UI thread itself would wait for
// itself forever. Because the caller waits, f may use the worker's fields without a lock.
void TThreadDownload01::OnUi(const std::function<void()> &f)
{
    if (!FPanel)
        return;
    QPointer<TPanelUpdate01> panel = FPanel;
    // Sent to this thread object, which lives on the UI thread: a panel that waits for
    // this thread as it goes can serve these calls alone.
    QMetaObject::invokeMethod(
        this,
        [this, panel, f] {
            if (panel && !FPanelGone)
                f();
        },
        Qt::BlockingQueuedConnection);
}

void TThreadDownload01::ShowProgress()
{
    // The counts are copied before the hop to the UI thread. 512 of 2048 bytes shows as 25; a
    // total below 1, as when the size is not known, shows as 0 and avoids a division by zero.
    const qint64 received = FReceived, total = FTotal;
    OnUi([this, received, total] {
        if (!FProgress)
            return;
        FProgress->setMaximum(100);
        FProgress->setValue(total >= 1 ? int(double(received) / double(total) * 100.0) : 0);
    });
}

void TThreadDownload01::ShowDownloading()
{
    OnUi([this] {
        if (FPanel && FPanel->FLabel)
            FPanel->FLabel->setText(Tr(QStringLiteral("app.w_upd_downloading")));
    });
}

void TThreadDownload01::ShowSaving()
{
    OnUi([this] {
        // The label is tested in each step because CancelClick() deletes the controls while this
        // thread may still be running.
        if (FPanel && FPanel->FLabel)
            FPanel->FLabel->setText(Tr(QStringLiteral("app.w_upd_saving")));
        if (FProgress)
            FProgress->setValue(0);
    });
}

void TThreadDownload01::ShowStarting()
{
    OnUi([this] {
        if (FPanel && FPanel->FLabel)
            FPanel->FLabel->setText(Tr(QStringLiteral("app.w_upd_starting")));
    });
}

void TThreadDownload01::ShowError(const QString &message)
{
    OnUi([this, message] {
        qv::ShowError(FPanel, Tr(QStringLiteral("app.w_upd_title")), message);
    });
}

void TThreadDownload01::StartProgram()
{
    const QString program = ProgramPath;
    OnUi([this, program] {
        // A modified project is offered for saving before the program ends.
        if (FPanel->OnQueryEnd && !FPanel->OnQueryEnd())
            return;
        // A freshly downloaded file normally lacks the execute bit on Unix systems; the existing
        // permissions are kept and the owner's read and execute rights added.
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        if (!QProcess::startDetached(program, {})) {
            qv::ShowError(FPanel, Tr(QStringLiteral("app.w_upd_title")),
                          Tr(QStringLiteral("app.w_upd_nostart")));
            return;
        }
        // Reached only after the new process has started, so a failed launch or a refused
        // OnQueryEnd leaves the present program running.
        qApp->quit();
    });
}

void TThreadDownload01::ReceiveData(qint64 received, qint64 total)
{
    FReceived = received;
    FTotal = total;
    ShowProgress();
}

bool TThreadDownload01::Fetch(const QString &url, QIODevice *sink, bool progress)
{
    auto onProgress = [this](qint64 r, qint64 t) { ReceiveData(r, t); };
    const THttpAnswer a = HttpGet(url, sink, progress ? std::function<void(qint64, qint64)>(onProgress) : nullptr,
                                  [this] { return StopRequested(); }, 600000);
    // Tested before the transport result, so that a stop asked for by the user is recorded as a
    // cancellation and not as a network failure.
    if (StopRequested()) {
        LastError = Tr(QStringLiteral("app.w_upd_canceled"));
        return false;
    }
    if (!a.Transport || !a.Error.isEmpty()) {
        LastError = a.Error.isEmpty() ? Tr(QStringLiteral("app.w_upd_failed")) : a.Error;
        return false;
    }
    return true;
}

void TThreadDownload01::run()
{
    // Every step that ends here has set LastError first. After a stop request the message is left
    // out, since the user ended the download.
    auto failed = [this] {
        if (!StopRequested())
            ShowError(Tr(QStringLiteral("app.w_upd_error")) + LastError);
    };
    const QString name = DownloadFileName(Url);
    // Folder is empty when UpdateClick() could not create its temporary folder, so nothing is
    // fetched in that case either.
    if (name.isEmpty() || Folder.isEmpty()) {
        LastError = Tr(QStringLiteral("app.w_upd_badurl"));
        return failed();
    }
    DownloadPath = QDir(Folder).filePath(name);
    // Each download is put in place whole or not at all; a full disk is named as the cause.
    const auto download = [this](const QString &url, const QString &path, bool progress) {
        TAtomicFile file(path);
        if (!file.Open()) {
            LastError = file.errorString();
            return false;
        }
        if (!Fetch(url, &file, progress))
            return false;
        if (!file.Commit()) {
            LastError = file.errorString();
            return false;
        }
        return true;
    };
    ShowDownloading();
    // The signature is fetched only once the program itself is in place, and it reports no
    // progress, so the bar follows the large file alone.
    if (!download(Url, DownloadPath, true) || !download(SignatureUrl, DownloadPath + QStringLiteral(".sig"), false))
        return failed();

    ProgramPath = UpdateProgramPath(DownloadPath);
    ShowSaving();
    if (FPanel)
        OnUi([this] {
            if (FPanel->OnBeforeClose)
                FPanel->OnBeforeClose(FPanel);
        });
    // "qv.zip" is moved to "qv.exe", while "qv.exe" already has its final name and is left alone.
    // An existing target is removed first because QFile::rename() does not overwrite.
    if (ProgramPath != DownloadPath) {
        if (QFileInfo::exists(ProgramPath))
            QFile::remove(ProgramPath);
        if (!QFile::rename(DownloadPath, ProgramPath))
            return;
    }
    ShowStarting();
    QFile program(ProgramPath);
    // The signature keeps the name of the download, not of the renamed program: "qv.exe" is
    // checked against "qv.zip.sig".
    QFile sig(DownloadPath + QStringLiteral(".sig"));
    if (!program.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly)) {
        LastError = program.errorString();
        return failed();
    }
    QString why;
    if (!VerifyDetachedSignature(program.readAll(), sig.readAll(), PublicKeyPem, &why)) {
        // An unverified program is never made executable or started.
        LastError = why;
        QFile::remove(ProgramPath);
        return failed();
    }
    StartProgram();
}

// ---------------------------------------------------------------------------

TPanelUpdate01::TPanelUpdate01(QWidget *parent) : QWidget(parent)
{
    setVisible(false);
    setAutoFillBackground(false);
}

TPanelUpdate01::~TPanelUpdate01()
{
    if (FCheckThread) {
        FCheckThread->requestInterruption();
        // A plain wait is enough here, as the check thread only posts its messages and never waits
        // for the UI thread.
        FCheckThread->wait();
    }
    if (FDownloadThread) {
        FDownloadThread->RequestStop();
        // Its UI steps wait for this thread: they are answered, as steps that do nothing,
        // and no other event is served while the panel goes.
        FDownloadThread->disconnect(this);
        // The worker's guarded panel pointer is still set while this destructor runs, so a flag of
        // its own has to turn the remaining UI steps into nothing.
        FDownloadThread->DropPanel();
        // Waiting without a time limit would deadlock with a worker blocked in OnUi(). Every 20 ms
        // its posted calls are served, which releases it to finish.
        while (!FDownloadThread->wait(20))
            QCoreApplication::sendPostedEvents(FDownloadThread, QEvent::MetaCall);
        delete FDownloadThread;
    }
    FreeUpdateControls();
}

void TPanelUpdate01::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
}

void TPanelUpdate01::CheckUpdate()
{
    if (FileVersionHttp.isEmpty())
        return; // no update server configured
    auto *t = new TThreadCheckUpdate01(this);
    FCheckThread = t;
    connect(t, &QThread::finished, this, [this, t] {
        CheckFinished(t);
        t->deleteLater();
    });
    t->start();
}

void TPanelUpdate01::CheckFinished(TThreadCheckUpdate01 *thread)
{
    // Cleared before any early return, so Checking() is false whatever the result. The thread has
    // finished by now, so its Result can be read without a lock.
    FCheckThread = nullptr;
    if (!thread->Result)
        return;
    // Stored before the comparison, so NewVersion() tells the announced version even when it is
    // not newer than CurVersion.
    FNewVersion = thread->Result->Version;
    FDownloadUrl = thread->Result->DownloadUrl;
    FManualUpdate = thread->Result->ManualUpdate;
    if (FNewVersion.isEmpty())
        return;
    // Only a newer version is offered.
    if (CompareVersions(FNewVersion, CurVersion) <= 0)
        return;
    if (OnMessage)
        OnMessage(this, Tr(QStringLiteral("app.w_upd_new")) + FNewVersion + Tr(QStringLiteral("app.w_upd_current")) + CurVersion +
                            Tr(QStringLiteral("app.w_upd_required")));
    BuildUpdateControls();
    setVisible(true);
}

void TPanelUpdate01::FreeUpdateControls()
{
    delete FProgress;
    delete FUpdateButton;
    delete FCancelButton;
    delete FLabel;
    // The pointers are reset because later steps test them and this method may run again, from
    // CancelClick() and then the destructor.
    FProgress = nullptr;
    FUpdateButton = nullptr;
    FCancelButton = nullptr;
    FLabel = nullptr;
}

void TPanelUpdate01::BuildUpdateControls()
{
    FreeUpdateControls();
    FProgress = new QProgressBar(this);
    FUpdateButton = new QPushButton(this);
    FCancelButton = new QPushButton(this);
    SetLiveText(FUpdateButton, QStringLiteral("app.w_upd_title"));
    SetLiveText(FCancelButton, QStringLiteral("btn.cancel"));
    FLabel = new QLabel(Tr(QStringLiteral("app.w_upd_progress")), this);
    QFont f = FLabel->font();
    f.setPointSize(20);
    FLabel->setFont(f);
    // A layout of its own each time the controls are made: the panel is as tall as its texts need.
    delete layout();
    // Possible only because the old layout was just deleted: a widget that already has a layout
    // does not accept another.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 20);
    rows->setSpacing(10);
    rows->addWidget(FLabel);
    rows->addWidget(FProgress);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(FUpdateButton);
    buttons->addWidget(FCancelButton);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    connect(FUpdateButton, &QPushButton::clicked, this, &TPanelUpdate01::UpdateClick);
    connect(FCancelButton, &QPushButton::clicked, this, &TPanelUpdate01::CancelClick);
    // Children added to a parent that is already visible stay hidden until they are shown
    // explicitly.
    for (QWidget *w : {static_cast<QWidget *>(FProgress), static_cast<QWidget *>(FUpdateButton),
                       static_cast<QWidget *>(FCancelButton), static_cast<QWidget *>(FLabel)})
        w->show();
    setFixedHeight(rows->sizeHint().height());
}

void TPanelUpdate01::UpdateClick()
{
    if (FDownloadThread)
        return; // one download at a time: its button is off until it ends
    if (FManualUpdate) {
        ShowMessage(this, Tr(QStringLiteral("app.w_upd_title")),
                    Tr(QStringLiteral("app.w_upd_manual")));
        return;
    }
    const auto answer = AskQuestion(this, Tr(QStringLiteral("app.w_upd_confirm")),
                                    Tr(QStringLiteral("app.w_upd_close")),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No hides the offer, while Cancel or closing the question leaves the strip in place for
    // another try.
    if (answer == QMessageBox::No) {
        setVisible(false);
        return;
    }
    if (answer != QMessageBox::Yes)
        return;
    if (FUpdateButton)
        FUpdateButton->setEnabled(false);
    // Each download gets a private folder, so nobody else can swap the file before it is checked.
    QTemporaryDir dir(JoinPath({TempFolder(), QStringLiteral("qvupdate-XXXXXX")}));
    // The QTemporaryDir object ends with this method, while the thread is still to write into the
    // folder and start the program from it.
    dir.setAutoRemove(false);
    auto *t = new TThreadDownload01(FDownloadUrl, this, FProgress);
    t->Folder = dir.isValid() ? dir.path() : QString();
    t->SignatureUrl = FDownloadUrl + QStringLiteral(".sig");
    QFile keyFile(PublicKeyFile);
    if (!PublicKeyFile.isEmpty() && keyFile.open(QIODevice::ReadOnly))
        t->PublicKeyPem = keyFile.readAll();
    // All the thread's fields are filled before start(), as run() reads them without a lock.
    FDownloadThread = t;
    connect(t, &QThread::finished, this, [this, t] {
        DownloadFinished();
        t->deleteLater();
    });
    t->start();
}

void TPanelUpdate01::CancelClick()
{
    // This only sets a flag. The thread ends a little later, and until DownloadFinished() has run
    // UpdateClick() starts no other download.
    if (FDownloadThread)
        FDownloadThread->RequestStop();
    FreeUpdateControls();
    setVisible(false);
}

void TPanelUpdate01::DownloadFinished()
{
    // The bar is already gone when the download was cancelled.
    if (FProgress) {
        FProgress->setVisible(false);
        FProgress->setValue(0);
    }
    setVisible(false);
    FDownloadThread = nullptr;
}

} // namespace qv
