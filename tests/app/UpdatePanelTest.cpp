// The update check and download against a local HTTP server: only a newer
// version is offered, and only a correctly signed program is started.
#include "CannedHttpServer.h"
#include "TestSupport.h"
#include "app/update/UpdatePanel.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace qv;

namespace {

// Polls pred every 10 ms through QTest::qWait, which keeps the event loop running so that network
// replies and queued calls can reach the panel meanwhile. The last pred() call after the loop
// decides the result, so a condition that comes true during the final wait still counts. A timeout
// gives false and leaves the failing to the caller's ASSERT.
bool WaitUntil(const std::function<bool()> &pred, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QTest::qWait(10);
    return pred();
}

// A P-256 key pair made afresh for each instance: PublicPem feeds the panel's key file and Sign
// makes the matching signature. The instance owns Key and frees it in the destructor, so it is
// used in place and not copied.
struct TSigner {
    TSigner() { Key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); }
    ~TSigner() { EVP_PKEY_free(Key); }
    QByteArray PublicPem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, Key);
        char *data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        // BIO_get_mem_data only points into the BIO's own buffer, so the bytes are copied here,
        // before BIO_free takes the buffer away.
        QByteArray pem(data, int(n));
        BIO_free(bio);
        return pem;
    }
    // Signs msg with ECDSA over SHA-256 and gives the DER bytes. The result differs from call to
    // call, so tests can serve it but not compare it with a fixed value.
    QByteArray Sign(const QByteArray &msg) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        size_t len = 0;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, Key);
        // With a null output this call only reports the largest possible size. For P-256 that is
        // 72 bytes, while the real signature is often 70 or 71.
        EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(msg.constData()), size_t(msg.size()));
        QByteArray sig(int(len), '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                       reinterpret_cast<const unsigned char *>(msg.constData()), size_t(msg.size()));
        // The second call has put the true length into len. Without the cut, a 70-byte signature
        // would be served with two zero bytes behind it.
        sig.resize(int(len));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
    EVP_PKEY *Key = nullptr;
};

// Answers each dialog with Yes and keeps the requests for checking. The hook holds this object's
// address, so the destructor must remove it. Tests declare the log before the panel, so the panel
// is destroyed first and can still ask.
struct TDialogLog {
    TDialogLog()
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Requests.push_back(r);
            return TDialogAnswer{QMessageBox::Yes, {}};
        });
    }
    ~TDialogLog() { SetDialogHook(nullptr); }
    std::vector<TDialogRequest> Requests;
};

} // namespace

TEST(UpdatePanel, OffersOnlyANewerVersion)
{
    // The messages are checked in English.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TCannedHttpServer server;
    struct Case {
        const char *Line;
        bool Offered;
    } cases[] = {{"1.0.0.2+http://h/setup.zip+x+0\r\nsecond line", true},
                 {"1.0.0.10+http://h/setup.zip+x+1", true},
                 {"1.0.0.1+http://h/setup.zip+x+0", false},
                 {"1.0.0.0+http://h/setup.zip+x+0", false},
                 {"2.0+http://h/setup.zip", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Line);
        server.Routes[QStringLiteral("/zentaro/version.txt")] = {200, "text/plain", c.Line};
        TPanelUpdate01 panel;
        panel.resize(600, 40);
        panel.CurVersion = QStringLiteral("1.0.0.1");
        panel.FileVersionHttp = server.Base() + QStringLiteral("/zentaro/version.txt");
        QStringList messages;
        panel.OnMessage = [&](QObject *, const QString &text) { messages << text; };
        panel.CheckUpdate();
        ASSERT_TRUE(WaitUntil([&] { return !panel.Checking(); }));
        // Gives whatever is still queued at the end of the check a turn before the panel's state
        // is read.
        QTest::qWait(10);
        // A widget that was never shown counts as hidden, so only an offer can turn this around.
        EXPECT_EQ(!panel.isHidden(), c.Offered);
        if (c.Offered) {
            ASSERT_NE(panel.UpdateButton(), nullptr);
            EXPECT_TRUE(messages.last().startsWith(QStringLiteral("New version ")));
            EXPECT_TRUE(messages.last().endsWith(QStringLiteral(" (current: 1.0.0.1) \u2014 update required.")));
        }
    }
    // No server configured: nothing is asked.
    TPanelUpdate01 quiet;
    quiet.CheckUpdate();
    // Read without any wait: with FileVersionHttp unset the call must not even enter the checking
    // state.
    EXPECT_FALSE(quiet.Checking());
}

TEST(UpdatePanel, StartsOnlyASignedProgramAfterAsking)
{
    // The messages are checked in English.
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TCannedHttpServer server;
    TSigner signer;
    const QString keyFile = QDir(qvtest::ScratchDir()).filePath(QStringLiteral("update.pem"));
    {
        // The inner block closes the file, and so flushes the key to disk, before a panel reads
        // it.
        QFile f(keyFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(signer.PublicPem());
    }
    const QByteArray program = "#!/bin/sh\nexit 0\n";
    server.Routes[QStringLiteral("/zentaro/version.txt")] = {
        200, "text/plain", "1.0.0.2+" + server.Base().toUtf8() + "/dl/setup.zip+x+0"};
    server.Routes[QStringLiteral("/dl/setup.zip")] = {200, "application/octet-stream", program};

    // Both turns use the same version line and program and replace only the .sig route, so the
    // signature alone explains the different outcome. The dialog log and the panel are new in each
    // turn, which starts the counts at zero.
    for (bool goodSignature : {false, true}) {
        server.Routes[QStringLiteral("/dl/setup.zip.sig")] = {
            200, "application/octet-stream", goodSignature ? signer.Sign(program) : QByteArray("not a signature")};
        TDialogLog dialogs;
        TPanelUpdate01 panel;
        panel.resize(600, 40);
        panel.CurVersion = QStringLiteral("1.0.0.1");
        panel.FileVersionHttp = server.Base() + QStringLiteral("/zentaro/version.txt");
        panel.PublicKeyFile = keyFile;
        int asked = 0;
        // This question comes after the signature check, so its count shows how far the update
        // got: 0 with the bad signature, 1 with the good one.
        panel.OnQueryEnd = [&] {
            ++asked;
            return false; // the user keeps the modified project open
        };
        panel.CheckUpdate();
        ASSERT_TRUE(WaitUntil([&] { return panel.UpdateButton() != nullptr; }));
        panel.UpdateClick();
        // The panel hides itself after a refused download as well as after an accepted one, so
        // this wait serves both turns.
        ASSERT_TRUE(WaitUntil([&] { return panel.isHidden(); }));
        // Leaves time for a surplus dialog or question to turn up before the counts are checked.
        QTest::qWait(20);
        if (goodSignature) {
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(dialogs.Requests.size(), 1u); // only the confirmation
        } else {
            EXPECT_EQ(asked, 0);
            ASSERT_EQ(dialogs.Requests.size(), 2u);
            EXPECT_EQ(dialogs.Requests[1].Kind, TDialogKind::Error);
            EXPECT_TRUE(dialogs.Requests[1].Text.startsWith(QStringLiteral("Error during download:\n")));
            // Ties the error to the signature, as another download failure would begin with the
            // same words.
            EXPECT_TRUE(dialogs.Requests[1].Text.contains(QStringLiteral("signature")));
        }
    }
}

// The download runs on a worker thread: a press of Update while it runs is refused (the
// question is asked once) and the first download's answer arrives. A panel taken down while
// a download runs stops it and goes at once, with no message after it.
TEST(UpdatePanel, UpdatePressesWhileDownloadingAreRefused)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    TCannedHttpServer server;
    server.Routes[QStringLiteral("/zentaro/version.txt")] = {
        200, "text/plain", "1.0.0.2+" + server.Base().toUtf8() + "/dl/setup.zip+x+0"};
    server.Routes[QStringLiteral("/dl/setup.zip")] = {200, "application/octet-stream", "#!/bin/sh\nexit 0\n"};
    server.Routes[QStringLiteral("/dl/setup.zip.sig")] = {200, "application/octet-stream", "not a signature"};
    const QString download = QStringLiteral("/dl/setup.zip");
    TDialogLog dialogs;
    // Brings a panel to the point where the Update button exists. Both halves of the test start
    // from there.
    auto offered = [&](TPanelUpdate01 &panel) {
        panel.resize(600, 40);
        panel.CurVersion = QStringLiteral("1.0.0.1");
        panel.FileVersionHttp = server.Base() + QStringLiteral("/zentaro/version.txt");
        panel.CheckUpdate();
        return WaitUntil([&] { return panel.UpdateButton() != nullptr; });
    };
    {
        // Holding back the program's answer keeps the first download running while the further
        // presses are made.
        server.Held = {download};
        TPanelUpdate01 panel;
        ASSERT_TRUE(offered(panel));
        QTest::mouseClick(panel.UpdateButton(), Qt::LeftButton);
        // The request has reached the server, so the download is truly under way and not merely
        // asked for.
        ASSERT_TRUE(WaitUntil([&] { return server.Requests.contains(download); }));
        EXPECT_FALSE(panel.UpdateButton()->isEnabled());
        // A disabled button swallows the mouse click. The direct call on the next line goes past
        // the button and tests the refusal inside UpdateClick itself.
        QTest::mouseClick(panel.UpdateButton(), Qt::LeftButton);
        panel.UpdateClick();
        EXPECT_EQ(dialogs.Requests.size(), 1u);
        server.Release();
        ASSERT_TRUE(WaitUntil([&] { return panel.isHidden(); }));
        QTest::qWait(20);
        // The question and then the error: once released, the download goes on to the .sig route,
        // whose content is no valid signature.
        ASSERT_EQ(dialogs.Requests.size(), 2u);
        EXPECT_EQ(dialogs.Requests[1].Kind, TDialogKind::Error);
        EXPECT_TRUE(dialogs.Requests[1].Text.startsWith(QStringLiteral("Error during download:\n")));
        // count compares whole strings, so the request for the .sig path is not included.
        EXPECT_EQ(server.Requests.count(download), 1);
    }
    dialogs.Requests.clear();
    server.Held = {download};
    auto panel = std::make_unique<TPanelUpdate01>();
    ASSERT_TRUE(offered(*panel));
    panel->UpdateClick();
    // The server's request list was not cleared, so the first half's download is number 1 and this
    // one is number 2.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests.count(download) == 2; }));
    QElapsedTimer clock;
    clock.start();
    panel.reset();
    // The answer is still held at this point, so a destructor that waited for it would show up
    // here.
    EXPECT_LT(clock.elapsed(), 3000);
    // A message from the stopped download would need the event loop to arrive, so it gets 50 ms to
    // do so.
    QTest::qWait(50);
    EXPECT_EQ(dialogs.Requests.size(), 1u) << "only the question before the download";
}
