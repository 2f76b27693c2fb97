// The designer's DDL import dialog with a schema's script of thousands of tables pasted
// into it: the paste is made beside the window, Import waits for it, and the whole
// script comes back to be read into the designer.
#include "commands/ImportDDLDialog.h"
#include "designer/SchemaDesigner.h"
#include "editor/sql/LongPasteEdit.h"

#include <QApplication>
#include <QClipboard>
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
    const bool accepted = AskImportDDLText(nullptr, text);
    TSchemaDesigner::DialogRunner() = {};
    QApplication::clipboard()->clear();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(waited) << "Import was not held back while the paste was made";
    EXPECT_TRUE(text == ddl);
    TSchemaDesigner designer;
    ASSERT_TRUE(designer.ImportDDL(text));
    EXPECT_EQ(designer.Schema().Tables.size(), 10000);
}
