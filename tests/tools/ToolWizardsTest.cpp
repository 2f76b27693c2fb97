// The backup and restore wizards without a server: the argument lists of the
// four forms with the password only in the child's environment, Firebird's
// database argument, the wizard's checks and confirmation, and a run whose
// output shows while it goes and which Stop ends.
#include "TestSupport.h"

#include "explorer/tools/ToolWizards.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The same values serve all the tools, so the argument lists can be compared directly. The file
// name and the password both hold a blank, and the port is not Firebird's usual 3050.
TToolForm Form(const char *tool)
{
    TToolForm f;
    f.Tool = QString::fromLatin1(tool);
    f.Host = QStringLiteral("db.example");
    f.Port = QStringLiteral("3051");
    f.Database = QStringLiteral("/data/shop.fdb");
    f.User = QStringLiteral("SYSDBA");
    f.Password = QStringLiteral("s3cret pass");
    f.File = QStringLiteral("/backups/shop file.fbk");
    return f;
}

// Records the requests and answers them for as long as it lives. Answer is read when a request
// arrives, so a test may change it midway. The hook keeps a pointer to this object, and the
// destructor removes it before that pointer goes stale.
struct Dialogs {
    std::vector<TDialogRequest> Seen;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    Dialogs()
    {
        SetDialogHook([this](const TDialogRequest &r) {
            Seen.push_back(r);
            return TDialogAnswer{Answer, QString()};
        });
    }
    ~Dialogs() { SetDialogHook(nullptr); }
};

} // namespace

TEST(ToolJobs, ArgumentListsKeepThePasswordOut)
{
    // The tool's file name selects the form, with or without a folder and in upper or lower case.
    // The option adds -g to a gbak backup, -Fc to pg_dump, and --clean with --if-exists to
    // pg_restore. A gbak backup lists the database before the file, and a restore the other way
    // round.
    struct Case { bool backup; const char *tool; bool option; QStringList args; const char *secretVar; };
    const Case cases[] = {
        {true, "/usr/bin/gbak", true,
         {"-b", "-v", "-user", "SYSDBA", "-g", "db.example/3051:/data/shop.fdb", "/backups/shop file.fbk"}, "ISC_PASSWORD"},
        {true, "/opt/GBAK", false,
         {"-b", "-v", "-user", "SYSDBA", "db.example/3051:/data/shop.fdb", "/backups/shop file.fbk"}, "ISC_PASSWORD"},
        {false, "gbak", true,
         {"-rep", "-v", "-user", "SYSDBA", "/backups/shop file.fbk", "db.example/3051:/data/shop.fdb"}, "ISC_PASSWORD"},
        {true, "/usr/bin/pg_dump", true,
         {"-h", "db.example", "-p", "3051", "-U", "SYSDBA", "-w", "-Fc", "--file=/backups/shop file.fbk",
          "--dbname=dbname='/data/shop.fdb'"}, "PGPASSWORD"},
        {false, "pg_restore", true,
         {"-h", "db.example", "-p", "3051", "-U", "SYSDBA", "-w", "--clean", "--if-exists", "--dbname=dbname='/data/shop.fdb'",
          "-v", "/backups/shop file.fbk"}, "PGPASSWORD"},
    };
    // A small environment of its own keeps the jobs independent of the variables set where the
    // tests run.
    QProcessEnvironment base;
    base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        TToolForm f = Form(c.tool);
        f.Option = c.option;
        const TToolJob job = c.backup ? BackupJob(f, base) : RestoreJob(f, base);
        EXPECT_EQ(job.Program, f.Tool);
        EXPECT_EQ(job.Arguments, c.args);
        // The password has to reach the child through this variable, while the command line shown
        // to the user must not contain it.
        EXPECT_EQ(job.Environment.value(QString::fromLatin1(c.secretVar)), f.Password);
        EXPECT_FALSE(job.Shown.contains(QStringLiteral("s3cret"))) << job.Shown.toStdString();
        EXPECT_TRUE(job.Shown.contains(QStringLiteral("shop file.fbk\""))) << "a blank is shown quoted: " << job.Shown.toStdString();
    }
    EXPECT_FALSE(QProcessEnvironment::systemEnvironment().contains(QStringLiteral("ISC_PASSWORD")))
        << "the program's own environment is left alone";

    // Empty pieces are left out rather than passed as empty arguments; dashes cannot start a path.
    TToolForm bare = Form("pg_dump");
    bare.Host.clear();
    bare.Port.clear();
    bare.User.clear();
    bare.Option = false;
    // Joined to --file= the leading dash is harmless for pg_dump. gbak takes the file as a bare
    // argument, where -x.dump would read as an option, so there it becomes ./-x.dump.
    bare.File = QStringLiteral("-x.dump");
    EXPECT_EQ(BackupJob(bare, base).Arguments,
              (QStringList{"-w", "--file=-x.dump", "--dbname=dbname='/data/shop.fdb'"}));
    // A name holding '=' stays one database name: quotes and backslashes are escaped inside it.
    bare.Database = QStringLiteral("dbname=x host=other port=1 it's a\\b");
    // Without the quotes, a name like this would be read as several connection settings and could
    // lead to another host.
    EXPECT_EQ(BackupJob(bare, base).Arguments.last(), QStringLiteral("--dbname=dbname='dbname=x host=other port=1 it\\'s a\\\\b'"));
    bare.Database = QStringLiteral("/data/shop.fdb");
    bare.Tool = QStringLiteral("gbak");
    // With no host the database is the path alone, and with no user the -user pair is left out.
    // Option is off here and -rep is still passed: it does not depend on the option.
    EXPECT_EQ(RestoreJob(bare, base).Arguments, (QStringList{"-rep", "-v", "./-x.dump", "/data/shop.fdb"}));
}

TEST(ToolJobs, FirebirdDatabaseArgument)
{
    struct Case { const char *host, *port, *path, *expected; };
    // Without a host the port is dropped, because the path is then opened locally. With a host the
    // port is written even when it is the usual 3050, and an empty port leaves out the slash too.
    for (const Case &c : {Case{"", "3050", "/d/x.fdb", "/d/x.fdb"}, Case{"srv", "", "/d/x.fdb", "srv:/d/x.fdb"},
                          Case{"srv", "3051", "/d/x.fdb", "srv/3051:/d/x.fdb"}, Case{"srv", "3050", "employee", "srv/3050:employee"}})
        EXPECT_EQ(FirebirdDatabaseArgument(QString::fromLatin1(c.host), QString::fromLatin1(c.port), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.expected));
}

TEST(ToolWizard, PrefillsAndChecksBeforeRunning)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    Dialogs dialogs;
    // The wizard is filled from the connection's Name=Value entries. No user is given here, so the
    // InterBase default appears in its field.
    TToolWizard backup(TToolKind::Backup, sdInterBase, {QStringLiteral("Database=/d/x.gdb"), QStringLiteral("Password=pw")});
    EXPECT_EQ(backup.windowTitle(), QStringLiteral("Backup InterBase (gbak)"));
    // No server: an embedded database, backed up by its path alone.
    EXPECT_EQ(backup.EditHost->text(), QString());
    EXPECT_EQ(backup.EditPort->text(), QString());
    EXPECT_EQ(backup.EditUser->text(), QStringLiteral("SYSDBA"));
    // Naming a server is what brings in the default port; the embedded case above leaves it empty.
    TToolWizard served(TToolKind::Backup, sdFirebird, {QStringLiteral("Database=/d/x.fdb"), QStringLiteral("Server=db1")});
    EXPECT_EQ(served.EditHost->text(), QStringLiteral("db1"));
    EXPECT_EQ(served.EditPort->text(), QStringLiteral("3050"));
    EXPECT_TRUE(backup.EditPassword->text().isEmpty()) << "the stored password is not copied";
    // The form as prefilled is not complete, so RunTool shows one message and returns 1 without
    // starting a process.
    EXPECT_EQ(backup.RunTool(), 1);
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Seen[0].Text, QStringLiteral("Fill in tool, database, and destination."));

    dialogs.Seen.clear();
    dialogs.Answer = QMessageBox::No;
    TToolWizard restore(TToolKind::Restore, sdPostgreSQL, {QStringLiteral("Database=shop"), QStringLiteral("Port=5433")});
    EXPECT_EQ(restore.EditPort->text(), QStringLiteral("5433"));
    EXPECT_EQ(restore.EditUser->text(), QStringLiteral("postgres"));
    // The missing file brings no message of its own: the only request seen is the question about
    // overwriting.
    restore.EditFile->setText(QStringLiteral("/nonexistent.dump"));
    bool closedTarget = false;
    // BeforeRun is the caller's chance to act on the target before the tool starts, so it must not
    // be called until the user has agreed.
    restore.BeforeRun = [&](const TToolForm &) { closedTarget = true; };
    EXPECT_EQ(restore.RunTool(), 1);
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Seen[0].Kind, TDialogKind::Question);
    EXPECT_EQ(dialogs.Seen[0].Text, QStringLiteral("This will OVERWRITE: shop\nContinue?"));
    EXPECT_FALSE(closedTarget) << "declined: nothing is closed and nothing runs";
    EXPECT_TRUE(restore.Log->toPlainText().isEmpty());
}

TEST(ToolWizard, OutputShowsLiveAndStopEndsTheRun)
{
    TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    const QString script = qvtest::ScratchDir() + QStringLiteral("/slow-pg_dump");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script prints the password variable to prove that the child received it. exec puts
        // sleep in the place of the shell, so stopping the process ends the sleep itself and
        // leaves no second process holding the output open.
        f.write("#!/bin/sh\necho \"first line $PGPASSWORD\"\nexec sleep 60\n");
        f.close();
        // A newly written file is not executable, and the wizard starts it as a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    Dialogs dialogs;
    TToolWizard wizard(TToolKind::Backup, sdPostgreSQL, {QStringLiteral("Database=shop")});
    wizard.EditTool->setText(script);
    wizard.EditFile->setText(qvtest::ScratchDir() + QStringLiteral("/out.dump"));
    wizard.EditPassword->setText(QStringLiteral("pw1"));
    bool sawLive = false;
    QTimer poll;
    // RunTool handles events while the child runs, so this timer sees the log grow during the run.
    // The flag makes sure that Stop is clicked just once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!sawLive && wizard.Log->toPlainText().contains(QStringLiteral("first line pw1"))) {
            sawLive = true;
            EXPECT_TRUE(wizard.Running());
            EXPECT_FALSE(wizard.ButtonRun->isEnabled());
            wizard.ButtonStop->click();
        }
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    // A run ended by Stop returns -3, and the same number closes the log.
    EXPECT_EQ(wizard.RunTool(), -3);
    EXPECT_TRUE(sawLive);
    // The script would sleep for 60 seconds, so finishing in under 20 shows that Stop ended it.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(wizard.Log->toPlainText().startsWith(QStringLiteral("Running: ")));
    EXPECT_TRUE(wizard.Log->toPlainText().endsWith(QStringLiteral("Exit code: -3")));
    ASSERT_FALSE(dialogs.Seen.empty());
    // A stopped run is reported like a failed one.
    EXPECT_EQ(dialogs.Seen.back().Text, QStringLiteral("Backup ended with errors. See log."));
    // The button was disabled during the run and comes back afterwards, so another run can be
    // started from the same window.
    EXPECT_TRUE(wizard.ButtonRun->isEnabled());
}
