// The designer's DDL import dialog with a schema's script of thousands of tables pasted
// into it: the paste is made beside the window, Import waits for it, and the whole
// script comes back to be read into the designer.
#include "commands/ImportDDLDialog.h"
#include "designer/SchemaDesigner.h"
#include "editor/sql/LongPasteEdit.h"
#include "i18n/LanguageManager.h"
#include "platform/SQLDialectInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

TEST(ImportDDLDialog, AScriptOfThousandsOfTablesIsPastedBesideTheWindow)
{
    QString ddl;
    for (int i = 0; i < 10000; ++i)
        ddl += QStringLiteral("CREATE TABLE public.t%1 (\n    id integer NOT NULL,\n    name text\n);\n\n"
                              "ALTER TABLE ONLY public.t%1\n    ADD CONSTRAINT t%1_pkey PRIMARY KEY (id);\n\n")
                   .arg(i);
    bool waited = false;
    TSchemaDesigner::DialogRunner() = [&](QDialog *dlg) {
        auto *edit = dlg->findChild<TLongPasteEdit *>(QStringLiteral("ddl"));
        auto *import = dlg->findChild<QPushButton *>(QStringLiteral("ok"));
        if (!edit || !import)
            return int(QDialog::Rejected);
        QApplication::clipboard()->setText(ddl);
        edit->paste();
        waited = edit->IsLoading() && !import->isEnabled();
        QElapsedTimer t;
        t.start();
        while (edit->IsLoading() && t.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return import->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QString text;
    std::optional<TSQLDialect> dialect;
    const bool accepted = AskImportDDLText(nullptr, text, dialect);
    TSchemaDesigner::DialogRunner() = {};
    QApplication::clipboard()->clear();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(waited) << "Import was not held back while the paste was made";
    EXPECT_TRUE(text == ddl);
    TSchemaDesigner designer;
    ASSERT_TRUE(designer.ImportDDL(text));
    EXPECT_EQ(designer.Schema().Tables.size(), 10000);
}

// The dialect choice starts at the dialect it is given (the design's, which follows the active
// connection), or at "unknown" without one, and the user's choice decides how the text is read:
// SQLite takes serial for a plain nullable column, the tolerant reading for a numbered one.
TEST(ImportDDLDialog, TheChosenDialectDecidesHowTheTextIsRead)
{
    const QString ddl = QStringLiteral("CREATE TABLE Snapshot (SnapshotId serial, Name TEXT NOT NULL);");
    struct Case {
        const char *Name;
        std::optional<TSQLDialect> Offered;
        std::optional<TSQLDialect> Chosen;
        bool Numbered;
    };
    const Case cases[] = {
        {"offered_sqlite_kept", sdSQLite, sdSQLite, false},
        {"offered_none_kept", std::nullopt, std::nullopt, true},
        {"offered_mysql_sqlite_chosen", sdMySQL, sdSQLite, false},
        {"offered_sqlite_unknown_chosen", sdSQLite, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QString shown;
        TSchemaDesigner::DialogRunner() = [&](QDialog *dlg) {
            auto *edit = dlg->findChild<TLongPasteEdit *>(QStringLiteral("ddl"));
            auto *dialects = dlg->findChild<QComboBox *>(QStringLiteral("dialect"));
            if (!edit || !dialects)
                return int(QDialog::Rejected);
            shown = dialects->currentText();
            dialects->setCurrentIndex(dialects->findData(c.Chosen ? int(*c.Chosen) : -1));
            edit->setPlainText(ddl);
            return int(QDialog::Accepted);
        };
        QString text;
        std::optional<TSQLDialect> dialect = c.Offered;
        const bool accepted = AskImportDDLText(nullptr, text, dialect);
        TSchemaDesigner::DialogRunner() = {};
        ASSERT_TRUE(accepted);
        EXPECT_EQ(shown, c.Offered ? DialectDisplayName(*c.Offered) : TLanguageManager::Instance()->Translate(QStringLiteral("sd.import_dialect_unknown")));
        EXPECT_EQ(dialect, c.Chosen);
        TSchemaDesigner designer;
        ASSERT_TRUE(designer.ImportDDL(text, dialect));
        const TSDColumn &id = designer.Schema().Tables.value(0).Columns.value(0);
        EXPECT_EQ(id.AutoIncrement, c.Numbered);
        EXPECT_EQ(id.Nullable, !c.Numbered);
    }
}
